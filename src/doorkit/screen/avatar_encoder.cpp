// AVATAR (AVT/0) bytes: ^V commands for colours, moves and clearing, ^Y for repeated glyphs.
#include <string>

#include "doorkit/screen/encoder.h"

namespace od::kit {
namespace {

constexpr char kCtrlV = 0x16;
constexpr char kCtrlY = 0x19;
constexpr char kCtrlL = 0x0C;
constexpr int kMaxRepeat = 254;  // a count of 255 would put byte 0xFF on the wire

// A two-byte command n times.
std::string times(const char* command, int n) {
  std::string s;
  s.reserve(static_cast<std::size_t>(n > 0 ? n : 0) * 2);
  for (int i = 0; i < n; ++i) s.append(command, 2);
  return s;
}

class AvatarEncoder : public Encoder {
 public:
  using Encoder::Encoder;
  std::string attribute(int from, std::uint8_t to) const override {
    if (from == to) return "";
    const bool blink = to & 0x80;
    // ^V^B alone turns blink on when nothing else changes.
    if (blink && from >= 0 && !(from & 0x80) && (from & 0x7F) == (to & 0x7F)) return {kCtrlV, 0x02};
    // ^V^A sets bits 0-6 and leaves blink off.
    std::string s = {kCtrlV, 0x01, static_cast<char>(to & 0x7F)};
    if (blink) s += {kCtrlV, 0x02};
    return s;
  }
  std::string up(int n) const override { return times("\x16\x03", n); }
  std::string down(int n) const override { return times("\x16\x04", n); }
  std::string left(int n) const override { return times("\x16\x05", n); }
  std::string right(int n) const override { return times("\x16\x06", n); }
  std::string position(int row, int column) const override {
    return {kCtrlV, 0x08, static_cast<char>(row), static_cast<char>(column)};
  }
  std::string clearScreen() const override { return {kCtrlL}; }
  int attributeAfterClear() const override { return 0x03; }
  std::string clearToEndOfLine() const override { return {kCtrlV, 0x07}; }
  std::string repeat(unsigned char ch, int count) const override {
    if (count <= 3) return "";  // ^Y c n is three bytes
    if (glyphLength(ch) > 1) return "";  // ^Y repeats one byte, not a UTF-8 character
    std::string one;
    glyph(one, ch);  // the byte itself, or its stand-in
    const char sent = one[0];
    std::string s;
    while (count > 0) {
      const int n = count > kMaxRepeat ? kMaxRepeat : count;
      if (n <= 3) {
        s.append(static_cast<std::size_t>(n), sent);
      } else {
        s += {kCtrlY, sent, static_cast<char>(n)};
      }
      count -= n;
    }
    return s;
  }
  bool commandByte(unsigned char byte) const override {
    return byte == 0x1B || byte == kCtrlV || byte == kCtrlY;
  }
};

}  // namespace

const Encoder& avatarEncoder(Charset charset) {
  return encoderOf<AvatarEncoder>(charset);
}

}  // namespace od::kit
