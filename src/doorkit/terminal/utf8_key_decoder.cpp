// The UTF-8 state machine of typed characters.
#include "doorkit/terminal/utf8_key_decoder.h"

#include "doorkit/terminal/cp437.h"
#include "doorkit/terminal/key_codes.h"

namespace od::kit {

void Utf8KeyDecoder::reset() {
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
        const int cp437 = cp437FromUnicode(code_);
        keys.push_back(cp437 >= 0 ? cp437 : KeyOutsideCodePage);
      }
      return;
    }
    reset();  // broken off: what came so far is dropped, this byte starts afresh
  }
  if (byte < 0x80) {
    keys.push_back(byte);
    return;
  }
  // The lead byte says how many continuation bytes follow; the ranges of the first of them rule
  // out overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    code_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    code_ = byte & 0x0F;
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED) high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    code_ = byte & 0x07;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;
  }
  // Anything else (a continuation byte with no lead, C0, C1, F5 to FF) types nothing.
}

}  // namespace od::kit
