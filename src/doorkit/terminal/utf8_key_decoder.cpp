// The UTF-8 state machine of typed characters.
#include "doorkit/terminal/utf8_key_decoder.h"

#include "doorkit/terminal/cp437.h"
#include "doorkit/terminal/key_codes.h"

namespace od::kit {

void Utf8KeyDecoder::reset() {
  restart();
  held_ = -1;
}

void Utf8KeyDecoder::restart() {
  code_ = 0;
  needed_ = 0;
  low_ = 0x80;
  high_ = 0xBF;
}

void Utf8KeyDecoder::feed(unsigned char byte, std::vector<int>& keys) {
  if (needed_ > 0) {
    if (byte >= low_ && byte <= high_) {
      code_ = (code_ << 6) | (byte & 0x3F);
      low_ = 0x80;
      high_ = 0xBF;
      if (--needed_ == 0) {
        character(code_, keys);
        restart();
      }
      return;
    }
    restart();  // broken off: what came so far is dropped, this byte starts afresh
  }
  if (byte < 0x80) {
    character(byte, keys);
    return;
  }
  const Utf8Lead lead = utf8Lead(byte);
  needed_ = lead.continuations;
  code_ = lead.bits;
  low_ = lead.low;
  high_ = lead.high;
  // Anything else (a continuation byte with no lead, C0, C1, F5 to FF) types nothing.
}

void Utf8KeyDecoder::flush(std::vector<int>& keys) {
  if (held_ >= 0) keys.push_back(held_);
  held_ = -1;
}

void Utf8KeyDecoder::character(char32_t code, std::vector<int>& keys) {
  if (held_ >= 0) {
    const int composed = cp437Composed(static_cast<char32_t>(held_), code);
    if (composed >= 0) {
      keys.push_back(composed);
      held_ = -1;
      return;
    }
    flush(keys);
  }
  if (code < 0x80) {
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) held_ = static_cast<int>(code);
    else keys.push_back(static_cast<int>(code));
    return;
  }
  const int cp437 = cp437FromUnicode(code);
  keys.push_back(cp437 >= 0 ? cp437 : KeyOutsideCodePage);
}

}  // namespace od::kit
