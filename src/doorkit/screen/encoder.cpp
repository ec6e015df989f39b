// Glyph bytes in the session's encoding, and the session's encoding itself.
#include "doorkit/screen/encoder.h"

#include "doorkit/session/control.h"
#include "doorkit/terminal/cp437.h"

namespace od::kit {

Charset callerCharset() { return od_control.utf8 ? Charset::Utf8 : Charset::Cp437; }

void Encoder::glyph(std::string& out, unsigned char ch) const {
  if (charset_ == Charset::Utf8) appendUtf8(out, cp437Unicode(ch));
  else out.push_back(static_cast<char>(ch));
}

std::size_t Encoder::glyphLength(unsigned char ch) const {
  if (charset_ == Charset::Cp437) return 1;
  const char32_t c = cp437Unicode(ch);
  return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

}  // namespace od::kit
