// Key input: od_get_key, od_peek_key, od_get_answer, od_input_str, od_clear_keybuffer and the waiting they
// share.
//
// Every wait is measured on platform::clock(): a backend may come back before the time it was
// given (an interrupted poll, a test terminal that never blocks), so the rest of the wait is
// passed on the clock. That keeps the Escape time-out and the call's limits right in both cases.
//
// The inactivity limit counts from the last key, or from the start of a wait when the program
// was not already waiting: screens poll with od_get_key(false) and short sleeps, and those polls
// form one wait as long as they follow each other closely.
#include "doorkit/keys.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <vector>

#include "doorkit/terminal/cp437.h"
#include "doorkit/terminal/key_codes.h"
#include "doorkit/terminal/key_decoder.h"
#include "doorkit/terminal/utf8_key_decoder.h"
#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
#include "doorkit/session.h"
#include "doorkit/terminal/terminal.h"
#include "platform/clock.h"

namespace od {
namespace kit {
namespace {

// Polls further apart than this are separate waits for the inactivity limit.
constexpr std::int64_t kPollGapMs = 1000;
// Longest single read, so that the limits are looked at regularly.
constexpr std::int64_t kSliceMs = 1000;

struct InputState {
  std::deque<int> keys;
  Utf8KeyDecoder utf8;  // first, in a UTF-8 session: characters to code page 437
  KeyDecoder decoder;
  std::int64_t callStartMs = 0;
  std::int64_t idleSinceMs = 0;
  std::int64_t lastInputCallMs = 0;
};
InputState g_input;

std::int64_t nowMs() { return platform::clock().nowMilliseconds(); }

// Characters from the UTF-8 decoder into the cursor-key decoder.
void passCharacters(const std::vector<int>& characters, std::vector<int>& got) {
  for (int c : characters) {
    if (c == KeyOutsideCodePage) {
      g_input.decoder.flush(got);  // like a control byte, it ends an unfinished sequence
      got.push_back(c);
    } else {
      g_input.decoder.feed(static_cast<unsigned char>(c), got);
    }
  }
}

// One byte from the line into the decoders: in a UTF-8 session a character becomes its code
// page 437 byte before the escape sequences are looked at (none of their bytes is past ASCII).
void feedLineByte(unsigned char byte, std::vector<int>& got) {
  if (!od_control.utf8) {
    g_input.decoder.feed(byte, got);
    return;
  }
  std::vector<int> characters;
  g_input.utf8.feed(byte, characters);
  // A letter held back for an accent goes on at once inside a cursor-key sequence (ESC [ A).
  if (g_input.decoder.pending()) g_input.utf8.flush(characters);
  passCharacters(characters, got);
}

// The letter the UTF-8 decoder holds back for an accent, once no more bytes have come.
void releaseHeldLetter(std::vector<int>& got) {
  std::vector<int> characters;
  g_input.utf8.flush(characters);
  passCharacters(characters, got);
}

void keepKeys(const std::vector<int>& got) {
  for (int key : got) {
    if (key == 0) continue;  // NUL is never a key: 0 means "no key"
    g_input.keys.push_back(key == '\n' ? '\r' : key);
  }
  if (!got.empty()) g_input.idleSinceMs = nowMs();
}

// Reads what the terminal has within timeoutMs into the key buffer; an ESC, and the first
// byte of a UTF-8 character, wait briefly for the rest.
void pump(int timeoutMs) {
  Terminal* terminal = currentTerminal();
  if (!terminal) return;
  // The caller sees everything drawn before the door looks for a key, unless keys have come
  // already (typed ahead, pasted): the frame goes on through them.
  if (!terminal->inputPending()) flushFrame();
  std::vector<int> got;
  int byte = readByteOnClock(*terminal, timeoutMs);
  for (;;) {
    if (byte == kReadHangUp) {
      releaseHeldLetter(got);
      g_input.decoder.flush(got);
      noteCarrierLost();
      break;
    }
    if (byte == kReadTimeout) {
      releaseHeldLetter(got);
      g_input.decoder.flush(got);
      break;
    }
    feedLineByte(static_cast<unsigned char>(byte), got);
    if (!g_input.decoder.pending() && !g_input.utf8.pending()) {
      // A held letter waits only for what has already come: an accent arrives with its letter.
      if (!g_input.utf8.holding() || !terminal->inputPending()) break;
    }
    byte = readByteOnClock(*terminal, kEscapeWaitMs);
  }
  releaseHeldLetter(got);
  keepKeys(got);
}

// Ends the call when the caller has been idle too long or has no time left.
void checkLimits() {
  if (od_control.forceLocal || exiting()) return;
  std::int64_t now = nowMs();
  if (od_control.inactivitySeconds > 0 &&
      now - g_input.idleSinceMs >= std::int64_t{od_control.inactivitySeconds} * 1000) {
    _od_printf("\r\n\r\nNo key was pressed for too long; returning you to the BBS.\r\n");
    od_exit(0, false);
  }
  if (now - g_input.callStartMs >= std::int64_t{od_control.timeLeftMinutes} * 60000) {
    _od_printf("\r\n\r\nYour time is up; returning you to the BBS.\r\n");
    od_exit(0, false);
  }
}

// How long the next read may wait before the limits must be looked at again.
int nextSliceMs() {
  std::int64_t slice = kSliceMs;
  if (!od_control.forceLocal && !exiting()) {
    std::int64_t now = nowMs();
    if (od_control.inactivitySeconds > 0)
      slice = std::min(slice, g_input.idleSinceMs + std::int64_t{od_control.inactivitySeconds} * 1000 - now);
    slice = std::min(slice, g_input.callStartMs + std::int64_t{od_control.timeLeftMinutes} * 60000 - now);
  }
  return static_cast<int>(std::max<std::int64_t>(slice, 1));
}

int takeKey() {
  int key = g_input.keys.front();
  g_input.keys.pop_front();
  return key;
}

int nextKey(bool wait) {
  if (nowMs() - g_input.lastInputCallMs > kPollGapMs) g_input.idleSinceMs = nowMs();
  struct MarkCall {
    ~MarkCall() { g_input.lastInputCallMs = nowMs(); }
  } markCall;

  for (;;) {
    // Keys already typed are handed out first, even when the line has just dropped.
    if (!g_input.keys.empty()) return takeKey();
    if (carrierLost()) {
      exitIfCarrierLost();
      return 0;  // the line is dead while the exit runs: there will be no key
    }
    checkLimits();
    if (!currentTerminal()) return 0;
    if (!wait) {
      pump(0);
      if (!g_input.keys.empty()) return takeKey();
      exitIfCarrierLost();
      return 0;
    }
    pump(nextSliceMs());
  }
}

}  // namespace

void startInput() {
  resetInput();
  g_input.callStartMs = g_input.idleSinceMs = g_input.lastInputCallMs = nowMs();
}

void resetInput() { g_input = InputState{}; }

int readByteOnClock(Terminal& terminal, int timeoutMs) {
  std::int64_t start = nowMs();
  int byte = terminal.readByte(timeoutMs);
  if (byte == kReadTimeout && timeoutMs > 0 && !carrierLost()) {
    std::int64_t waited = nowMs() - start;
    if (waited < timeoutMs) platform::clock().sleepMs(static_cast<int>(timeoutMs - waited));
  }
  return byte;
}

void typedMeanwhile(std::string_view bytes) {
  std::vector<int> got;
  for (unsigned char b : bytes) feedLineByte(b, got);
  releaseHeldLetter(got);
  keepKeys(got);
}

bool keysWaiting() {
  if (g_input.keys.empty() && !carrierLost()) pump(0);
  return !g_input.keys.empty();
}

}  // namespace kit

int od_get_key(bool wait) { return kit::nextKey(wait); }

int od_peek_key() {
  if (kit::keysWaiting()) return kit::g_input.keys.front();
  kit::exitIfCarrierLost();
  return 0;
}

char od_get_answer(const char* keys) {
  for (;;) {
    int key = kit::nextKey(true);
    if (key == 0) return '\0';  // no key can come any more (a dead line during the exit)
    if (key > 0xFF) continue;
    for (const char* p = keys; *p; ++p) {
      if (std::toupper(key) == std::toupper(static_cast<unsigned char>(*p))) return *p;
    }
  }
}

namespace {

// One line of at most maxLength characters that takes the keys `takes` lets in; Enter ends it.
template <typename Takes>
void inputLine(char* buffer, int maxLength, Takes takes) {
  if (!buffer) return;
  int length = 0;
  buffer[0] = '\0';
  if (maxLength <= 0) return;
  for (;;) {
    int key = kit::nextKey(true);
    if (key == '\r' || key == 0) return;
    if (key == '\b' || key == 0x7F) {  // callers' Backspace keys send either
      if (length > 0) {
        buffer[--length] = '\0';
        od_disp_str("\b \b");
      }
      continue;
    }
    if (key > 0xFF || !takes(key) || length >= maxLength) continue;
    buffer[length++] = static_cast<char>(key);
    buffer[length] = '\0';
    od_putch(static_cast<char>(key));
  }
}

}  // namespace

void od_input_str(char* buffer, int maxLength, unsigned char lowest, unsigned char highest) {
  inputLine(buffer, maxLength, [=](int key) { return key >= lowest && key <= highest; });
}

void od_input_text(char* buffer, int maxLength) { inputLine(buffer, maxLength, kit::cp437TextByte); }

void od_clear_keybuffer() {
  kit::g_input.keys.clear();
  kit::g_input.utf8.reset();
  kit::g_input.decoder.reset();
  if (kit::Terminal* terminal = kit::currentTerminal()) terminal->discardInput();
}

}  // namespace od
