// The ANSI interpreter of the screen model, and the same parser used to strip sequences out.
#include "doorkit/screen/ansi_interpreter.h"

#include <algorithm>

namespace od::kit {
namespace {

// A sequence longer than this is garbage; real ones are a few bytes.
constexpr int kMaxSequenceLength = 64;
constexpr int kMaxParamValue = 9999;
constexpr unsigned char kEsc = 0x1B;

// PC colour number for an ANSI colour number (the two orders differ).
constexpr std::uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int param(const EscapeState& e, int index, int missing) {
  if (index >= e.count || e.params[index] == 0) return missing;
  return e.params[index];
}

void selectGraphicRendition(ScreenModel& m, const EscapeState& e) {
  Rendition r = m.rendition();
  std::uint8_t& attr = r.colours;
  const int count = std::max(e.count, 1);  // ESC[m is ESC[0m
  for (int i = 0; i < count; ++i) {
    const int p = i < e.count ? e.params[i] : 0;
    if (p == 0) r = Rendition{};
    else if (p == 1) attr |= 0x08;
    else if (p == 5 || p == 6) attr |= 0x80;
    else if (p == 7) r.reverse = true;
    else if (p == 8) r.conceal = true;
    else if (p == 22) attr &= ~0x08;
    else if (p == 25) attr &= ~0x80;
    else if (p == 27) r.reverse = false;
    else if (p == 28) r.conceal = false;
    else if (p >= 30 && p <= 37) attr = static_cast<std::uint8_t>((attr & 0xF8) | kAnsiToPc[p - 30]);
    else if (p == 39) attr = static_cast<std::uint8_t>((attr & 0xF8) | 7);
    else if (p >= 40 && p <= 47) attr = static_cast<std::uint8_t>((attr & 0x8F) | (kAnsiToPc[p - 40] << 4));
    else if (p == 49) attr &= 0x8F;
    else if (p >= 90 && p <= 97) attr = static_cast<std::uint8_t>((attr & 0xF0) | 0x08 | kAnsiToPc[p - 90]);
    else if (p == 38 || p == 48) {
      // 256 colours and true colour: no PC attribute shows them.
      r.foreign = true;
      if (i + 1 < e.count) i += e.params[i + 1] == 5 ? 2 : e.params[i + 1] == 2 ? 4 : 0;
    } else {
      r.foreign = true;  // underline, italics, bright backgrounds...: modes we do not model
    }
  }
  m.setRendition(r);
  m.setTerminalAttr(m.currentAttr());
}

// Private modes that change no cell.
bool harmlessPrivateMode(const EscapeState& e, unsigned char final) {
  if (final != 'h' && final != 'l') return false;
  for (int i = 0; i < std::max(e.count, 1); ++i) {
    const int mode = i < e.count ? e.params[i] : 0;
    if (mode != 1 && mode != 12 && mode != 25) return false;
  }
  return true;
}

void execute(ScreenModel& m, const EscapeState& e, unsigned char final) {
  if (e.tooLong) {
    m.markAllUnsure();
    return;
  }
  if (e.privateMarker) {
    if (!harmlessPrivateMode(e, final)) m.markAllUnsure();
    return;
  }
  const int row = m.cursorRow();
  const int column = m.cursorColumn();
  const int n = param(e, 0, 1);
  switch (final) {
    case 'H':
    case 'f':
      m.setCursor(param(e, 0, 1), param(e, 1, 1));
      break;
    case 'A': m.setCursor(row - n, column); break;
    case 'B': m.setCursor(row + n, column); break;
    case 'C': m.setCursor(row, column + n); break;
    case 'D': m.setCursor(row, column - n); break;
    case 'G':
    case '`': m.setCursor(row, n); break;
    case 'd': m.setCursor(n, column); break;
    case 's': m.saveCursor(); break;
    case 'u': m.restoreCursor(); break;
    case 'J': {
      const int mode = e.count > 0 ? e.params[0] : 0;
      if (mode == 0) m.clearBelow();
      else if (mode == 1) m.clearAbove();
      else if (mode == 2) m.clear();
      else m.markAllUnsure();
      break;
    }
    case 'K': {
      const int mode = e.count > 0 ? e.params[0] : 0;
      if (mode == 0) m.clearToEndOfLine();
      else if (mode == 1) m.clearToStartOfLine();
      else if (mode == 2) m.clearLine();
      break;
    }
    case 'X': m.eraseChars(n); break;
    case '@': m.insertChars(n); break;
    case 'P': m.deleteChars(n); break;
    case 'L': m.insertLines(n); break;
    case 'M': m.deleteLines(n); break;
    case 'S':
      for (int i = 0; i < std::min(n, kScreenRows); ++i) m.scrollUp();
      break;
    case 'T':
      for (int i = 0; i < std::min(n, kScreenRows); ++i) m.scrollDown();
      break;
    case 'r': m.setMargins(param(e, 0, 1), param(e, 1, kScreenRows)); break;
    case 'm': selectGraphicRendition(m, e); break;
    case 'n':
    case 'c':
      break;  // status and identity requests: the terminal answers, the screen stays
    default:
      m.markAllUnsure();
      break;
  }
}

// ESC and one byte other than '['.
void executeEscape(ScreenModel& m, unsigned char byte) {
  switch (byte) {
    case '7': m.saveCursorAndRendition(); break;
    case '8': m.restoreCursorAndRendition(); m.setTerminalAttr(m.currentAttr()); break;
    case 'D': m.lineFeed(); break;
    case 'E': m.put('\r'); m.lineFeed(); break;
    case 'M': m.reverseLineFeed(); break;
    case 'c': m.resetTerminal(); break;
    default: m.markAllUnsure(); break;
  }
}

// Feeds one byte to the parser. Returns true when the byte is text outside any sequence; then
// the caller shows it. Calls execute for a finished sequence when the model is given.
bool parse(EscapeState& e, unsigned char byte, ScreenModel* model) {
  switch (e.phase) {
    case EscapeState::Ground:
      if (byte == kEsc) {
        e = EscapeState{};
        e.phase = EscapeState::Escape;
        return false;
      }
      return true;
    case EscapeState::Escape:
      if (byte == '[') {
        e.phase = EscapeState::Csi;
        e.length = 2;
        return false;
      }
      if (byte == kEsc) return false;  // a second ESC starts again
      if (byte >= 0x20 && byte <= 0x2F) {  // ESC ( B and its kin: one more byte to come
        e.phase = EscapeState::EscapeIntermediate;
        e.intermediate = byte;
        return false;
      }
      // ESC followed by a control character: the sequence is broken, the byte acts.
      e.phase = EscapeState::Ground;
      if (byte < 0x20) return true;
      if (model) executeEscape(*model, byte);
      return false;
    case EscapeState::EscapeIntermediate:
      if (byte == kEsc) {
        e = EscapeState{};
        e.phase = EscapeState::Escape;
        return false;
      }
      if (byte < 0x20) {
        e.phase = EscapeState::Ground;
        return true;
      }
      if (byte <= 0x2F) return false;  // more intermediates
      e.phase = EscapeState::Ground;
      // Only the plain character set keeps the glyphs as the model draws them.
      if (model && !((e.intermediate == '(' || e.intermediate == ')') && byte == 'B')) model->markAllUnsure();
      return false;
    case EscapeState::Csi:
      break;
  }

  if (byte == kEsc) {  // an unfinished sequence broken off by a new one
    e = EscapeState{};
    e.phase = EscapeState::Escape;
    return false;
  }
  if (byte < 0x20) {  // a control character breaks the sequence and acts
    e.phase = EscapeState::Ground;
    return true;
  }
  // A runaway sequence is ignored when it ends; its bytes are not text either way.
  if (++e.length > kMaxSequenceLength) e.tooLong = true;
  if (byte >= '0' && byte <= '9') {
    if (e.count == 0) e.count = 1;
    if (e.count <= EscapeState::kMaxParams) {
      int& p = e.params[e.count - 1];
      p = std::min(p * 10 + (byte - '0'), kMaxParamValue);
    }
    return false;
  }
  if (byte == ';') {
    if (e.count == 0) e.count = 1;  // ";5H": the missing first number
    if (e.count < EscapeState::kMaxParams) {
      e.params[e.count++] = 0;
    } else {
      e.tooLong = true;
    }
    return false;
  }
  if (byte == '?' || byte == '=' || byte == '>' || byte == '<') {
    e.privateMarker = true;
    return false;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    e.phase = EscapeState::Ground;
    if (model) execute(*model, e, byte);
    return false;
  }
  // Intermediate bytes (0x20-0x2F) and anything else up to the final byte: passed over.
  return false;
}

}  // namespace

void interpretAnsi(ScreenModel& model, std::string_view bytes) {
  EscapeState& e = model.escape();
  for (unsigned char byte : bytes) {
    if (!parse(e, byte, &model)) continue;
    if (byte == 0) continue;           // NUL shows nothing on a terminal
    if (byte == 0x0C) {                // form feed clears the screen on BBS terminals
      model.clear();
      continue;
    }
    model.put(byte == 0xFF ? ' ' : byte);
  }
}

bool ansiText(EscapeState& state, unsigned char byte) { return parse(state, byte, nullptr); }

std::string stripAnsi(ScreenModel& model, std::string_view bytes) {
  EscapeState& e = model.escape();
  std::string text;
  for (unsigned char byte : bytes)
    if (ansiText(e, byte)) text.push_back(static_cast<char>(byte));
  return text;
}

}  // namespace od::kit
