// Plain-text bytes: no colours and no cursor positioning; a clear screen is a form feed. Also
// picks the encoder for the caller's terminal.
#include <string>

#include "doorkit/screen/encoder.h"
#include "doorkit/session/control.h"

namespace od::kit {

const Encoder& ansiEncoder(Charset charset);
const Encoder& avatarEncoder(Charset charset);

namespace {

class PlainEncoder : public Encoder {
 public:
  using Encoder::Encoder;
  bool addressable() const override { return false; }
  std::string attribute(int, std::uint8_t) const override { return ""; }
  std::string up(int) const override { return ""; }
  std::string down(int) const override { return ""; }
  std::string left(int) const override { return ""; }
  std::string right(int) const override { return ""; }
  std::string position(int, int) const override { return ""; }
  std::string clearScreen() const override { return "\x0C"; }
  std::string clearToEndOfLine() const override { return ""; }
};

}  // namespace

TerminalMode callerMode() {
  if (od_control.avatar) return TerminalMode::Avatar;
  if (od_control.ansi || od_control.rip) return TerminalMode::Ansi;
  return TerminalMode::Plain;
}

const Encoder& encoderFor(TerminalMode mode, Charset charset) {
  switch (mode) {
    case TerminalMode::Ansi: return ansiEncoder(charset);
    case TerminalMode::Avatar: return avatarEncoder(charset);
    case TerminalMode::Plain: break;
  }
  return encoderOf<PlainEncoder>(charset);
}

const Encoder& encoderFor(TerminalMode mode) { return encoderFor(mode, callerCharset()); }

}  // namespace od::kit
