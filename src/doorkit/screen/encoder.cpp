// Glyph bytes in the session's encoding, and the session's encoding itself.
#include "doorkit/screen/encoder.h"

#include "doorkit/session/control.h"
#include "doorkit/terminal/cp437.h"

namespace od::kit {

Charset callerCharset() {
  if (!od_control.utf8) return Charset::Cp437;
  return od_control.narrowStandIns ? Charset::Utf8Narrow : Charset::Utf8;
}

void Encoder::glyph(std::string& out, unsigned char ch) const {
  const char standIn = charset_ == Charset::Utf8Narrow ? narrowStandIn(ch) : 0;
  if (standIn) out.push_back(standIn);
  else if (charset_ == Charset::Cp437) out.push_back(static_cast<char>(ch));
  else appendUtf8(out, cp437Unicode(ch));
}

std::size_t Encoder::glyphLength(unsigned char ch) const {
  if (charset_ == Charset::Cp437) return 1;
  if (charset_ == Charset::Utf8Narrow && narrowStandIn(ch)) return 1;
  const char32_t c = cp437Unicode(ch);
  return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

}  // namespace od::kit
