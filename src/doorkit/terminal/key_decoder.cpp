// The key sequences a caller's terminal sends.
#include "doorkit/terminal/key_decoder.h"

#include <cstdlib>

#include "doorkit/terminal/key_codes.h"

namespace od::kit {
namespace {
constexpr unsigned char kEsc = 0x1B;
// Parameters longer than this are no key of ours; the sequence is dropped once it ends.
constexpr std::size_t kMaxParams = 16;

bool parameterByte(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool intermediateByte(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool finalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// The first number of the parameters; 0 when there is none. Up to 16 digits arrive, more than an
// int holds: strtol keeps the value whole, so no wrapped-round number names a key.
long firstNumber(const std::string& params) { return std::strtol(params.c_str(), nullptr, 10); }

int tildeKey(long number) {
  switch (number) {
    case 1:
    case 7: return KeyHome;
    case 2: return KeyInsert;
    case 3: return KeyDelete;
    case 4:
    case 8: return KeyEnd;
    case 5: return KeyPageUp;
    case 6: return KeyPageDown;
    case 11: case 12: case 13: case 14: case 15: return static_cast<int>(KeyF1 + (number - 11));
    case 17: case 18: case 19: case 20: case 21: return static_cast<int>(KeyF6 + (number - 17));
    case 23: return KeyF11;
    case 24: return KeyF12;
  }
  return 0;
}

// The cursor and function keys by their final letter, after CSI or SS3 alike.
int letterKey(unsigned char final) {
  switch (final) {
    case 'A': return KeyUp;
    case 'B': return KeyDown;
    case 'C': return KeyRight;
    case 'D': return KeyLeft;
    case 'H': return KeyHome;
    case 'F': return KeyEnd;
    case 'P': return KeyF1;
    case 'Q': return KeyF2;
    case 'R': return KeyF3;
    case 'S': return KeyF4;
  }
  return 0;
}

// The key for ESC [ <params> <final>, or 0 when there is none.
int csiKey(const std::string& params, unsigned char final) {
  if (final == '~') return tildeKey(firstNumber(params));
  if (final == 'K') return KeyEnd;
  // F1-F4 after CSI come bare or as "1;<modifier>"; a cursor-position report (ESC [ row ; col R)
  // is no key. A modifier is 2 to 16.
  if (final == 'P' || final == 'Q' || final == 'R' || final == 'S') {
    if (params.empty()) return letterKey(final);
    if (params.rfind("1;", 0) != 0) return 0;
    const long modifier = std::strtol(params.c_str() + 2, nullptr, 10);
    return modifier >= 2 && modifier <= 16 ? letterKey(final) : 0;
  }
  return letterKey(final);
}

// ESC O <final>: application cursor keys, F1-F4, and the application keypad, whose keys send
// the characters printed on them.
int ss3Key(unsigned char final) {
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  switch (final) {
    case 'M': return '\r';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
  }
  return letterKey(final);
}
}  // namespace

void KeyDecoder::reset() {
  state_ = State::Idle;
  params_.clear();
  foreign_ = false;
}

void KeyDecoder::flush(std::vector<int>& keys) {
  if (state_ == State::Esc) keys.push_back(kEsc);
  reset();
}

void KeyDecoder::feed(unsigned char byte, std::vector<int>& keys) {
  switch (state_) {
    case State::Idle:
      if (byte == kEsc) state_ = State::Esc;
      else keys.push_back(byte);
      return;
    case State::Esc:
      if (byte == '[') {
        state_ = State::Csi;
      } else if (byte == 'O') {
        state_ = State::Ss3;
      } else {
        // Escape, then another key typed quickly (another Escape starts afresh).
        keys.push_back(kEsc);
        reset();
        feed(byte, keys);
      }
      return;
    case State::LinuxFunction: {
      reset();
      if (byte >= 'A' && byte <= 'E') keys.push_back(KeyF1 + (byte - 'A'));
      else if (byte < 0x20) feed(byte, keys);
      return;
    }
    case State::Csi:
    case State::Ss3:
      break;
  }

  // Inside a CSI or SS3 sequence.
  if (byte == '[' && state_ == State::Csi && params_.empty() && !foreign_) {
    state_ = State::LinuxFunction;
    return;
  }
  if (parameterByte(byte)) {
    if (byte >= 0x3C) foreign_ = true;  // < = > ?: a private form, no key of ours
    if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(byte));
    else foreign_ = true;
    return;
  }
  if (intermediateByte(byte)) {
    foreign_ = true;
    return;
  }
  if (finalByte(byte)) {
    int key = 0;
    if (!foreign_) key = state_ == State::Csi ? csiKey(params_, byte) : ss3Key(byte);
    reset();
    if (key) keys.push_back(key);
    return;
  }
  // A control byte (or DEL, or a byte past ASCII) cuts the sequence off: the sequence is dropped
  // and the byte counts as typed; an ESC may start the next sequence.
  reset();
  feed(byte, keys);
}

}  // namespace od::kit
