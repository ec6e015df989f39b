// ANSI bytes: SGR colours in their shortest form, cursor moves, clears.
#include <string>

#include "doorkit/screen/encoder.h"

namespace od::kit {
namespace {

// ANSI colour number for a PC colour number.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s.push_back(final);
  return s;
}

void addParam(std::string& params, int value) {
  if (!params.empty()) params.push_back(';');
  params += std::to_string(value);
}

class AnsiEncoder : public Encoder {
 public:
  using Encoder::Encoder;
  std::string attribute(int from, std::uint8_t to) const override {
    if (from == to) return "";
    const int fg = to & 7, bg = (to >> 4) & 7;
    const bool bright = to & 0x08, blink = to & 0x80;

    // From a reset: everything that differs from grey on black.
    std::string full = "0";
    if (bright) addParam(full, 1);
    if (blink) addParam(full, 5);
    if (fg != 7) addParam(full, 30 + kPcToAnsi[fg]);
    if (bg != 0) addParam(full, 40 + kPcToAnsi[bg]);

    // Without a reset, only what changes; SGR cannot turn bright or blink off that way.
    if (from >= 0 && !((from & 0x08) && !bright) && !((from & 0x80) && !blink)) {
      std::string step;
      if (bright && !(from & 0x08)) addParam(step, 1);
      if (blink && !(from & 0x80)) addParam(step, 5);
      if (fg != (from & 7)) addParam(step, 30 + kPcToAnsi[fg]);
      if (bg != ((from >> 4) & 7)) addParam(step, 40 + kPcToAnsi[bg]);
      if (step.size() < full.size()) return "\x1b[" + step + "m";
    }
    return "\x1b[" + full + "m";
  }
  std::string up(int n) const override { return csi(n, 'A'); }
  std::string down(int n) const override { return csi(n, 'B'); }
  std::string right(int n) const override { return csi(n, 'C'); }
  std::string left(int n) const override { return csi(n, 'D'); }
  std::string position(int row, int column) const override {
    // Missing numbers mean 1: ESC[H, ESC[5H, ESC[;12H.
    std::string s = "\x1b[";
    if (row != 1) s += std::to_string(row);
    if (column != 1) s += ";" + std::to_string(column);
    return s + "H";
  }
  // ANSI.SYS homes the cursor on ESC[2J, other terminals do not: ESC[H makes sure.
  std::string clearScreen() const override { return "\x1b[2J\x1b[H"; }
  std::string clearToEndOfLine() const override { return "\x1b[K"; }
};

}  // namespace

const Encoder& ansiEncoder(Charset charset) {
  return encoderOf<AnsiEncoder>(charset);
}

}  // namespace od::kit
