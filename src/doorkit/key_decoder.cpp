// The cursor-key sequences a caller's terminal sends.
#include "doorkit/key_decoder.h"

#include <cstdlib>

#include "doorkit/od.h"

namespace od::kit {
namespace {
constexpr unsigned char kEsc = 0x1B;
// Parameters longer than this are no key of ours; the sequence is dropped once it ends.
constexpr std::size_t kMaxParams = 16;

// The key for ESC [ <params> <final>, or 0 when there is none.
int csiKey(const std::string& params, unsigned char final) {
  switch (final) {
    case 'A': return KeyUp;
    case 'B': return KeyDown;
    case 'C': return KeyRight;
    case 'D': return KeyLeft;
    case 'H': return KeyHome;
    case 'F':
    case 'K': return KeyEnd;
    case '~':
      // The first number; modifiers after ';' are ignored. Up to 16 digits arrive, more than an
      // int holds: strtol keeps the value whole, so no wrapped-round number names a key.
      switch (std::strtol(params.c_str(), nullptr, 10)) {
        case 1:
        case 7: return KeyHome;
        case 2: return KeyInsert;
        case 3: return KeyDelete;
        case 4:
        case 8: return KeyEnd;
        case 5: return KeyPageUp;
        case 6: return KeyPageDown;
      }
      return 0;
  }
  return 0;
}

// ESC O <final>: the cursor keys of an application-mode keypad, the same letters as after CSI.
int ss3Key(unsigned char final) {
  return final == 'A' || final == 'B' || final == 'C' || final == 'D' || final == 'H' || final == 'F'
             ? csiKey("", final)
             : 0;
}
}  // namespace

void KeyDecoder::reset() {
  state_ = State::Idle;
  held_.clear();
  overlong_ = false;
}

void KeyDecoder::release(std::vector<int>& keys) {
  keys.push_back(kEsc);
  for (unsigned char c : held_) keys.push_back(c);
  reset();
}

void KeyDecoder::flush(std::vector<int>& keys) {
  if (pending()) release(keys);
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
        held_.push_back('[');
      } else if (byte == 'O') {
        state_ = State::Ss3;
        held_.push_back('O');
      } else {
        // Escape, then another key typed quickly (possibly another Escape).
        release(keys);
        feed(byte, keys);
      }
      return;
    case State::Csi:
      if ((byte >= '0' && byte <= '9') || byte == ';') {
        if (held_.size() <= kMaxParams) held_.push_back(static_cast<char>(byte));
        else overlong_ = true;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        int key = overlong_ ? 0 : csiKey(held_.substr(1), byte);
        reset();
        if (key) keys.push_back(key);
      } else {
        // Not a sequence after all: what came so far was typed.
        release(keys);
        feed(byte, keys);
      }
      return;
    case State::Ss3: {
      int key = ss3Key(byte);
      if (key) {
        reset();
        keys.push_back(key);
      } else {
        release(keys);
        feed(byte, keys);
      }
      return;
    }
  }
}

}  // namespace od::kit
