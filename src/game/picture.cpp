// Colour names and cell comparison of the screen picture.
#include "game/picture.h"

namespace game {

const char* colourName(Colour colour) {
  switch (colour) {
    case Colour::Blank: return "cyan";
    case Colour::Cyan: return "cyan";
    case Colour::BrightCyan: return "bright cyan";
    case Colour::BrightWhite: return "bright white";
    case Colour::RedOnWhite: return "red on white";
    case Colour::BlackOnWhite: return "black on white";
    case Colour::BarOnWhite: return "bright black on white";
  }
  return "cyan";
}

std::uint8_t attributeOf(Colour colour) {
  switch (colour) {
    case Colour::Blank: return 0x03;
    case Colour::Cyan: return 0x03;
    case Colour::BrightCyan: return 0x0B;
    case Colour::BrightWhite: return 0x0F;
    case Colour::RedOnWhite: return 0x74;
    case Colour::BlackOnWhite: return 0x70;
    case Colour::BarOnWhite: return 0x78;
  }
  return 0x03;
}

namespace {
bool onBlack(Colour colour) {
  return colour == Colour::Blank || colour == Colour::Cyan || colour == Colour::BrightCyan ||
         colour == Colour::BrightWhite;
}
bool blank(Glyph g) { return g.ch == ' ' && onBlack(g.colour); }
}  // namespace

bool sameLook(Glyph a, Glyph b) {
  if (blank(a) || blank(b)) return blank(a) && blank(b);
  return a.ch == b.ch && a.colour == b.colour;
}

void Picture::put(int row, int column, Glyph glyph) {
  if (row < 1 || row > kPictureRows || column < 1 || column > kPictureColumns) return;
  cells[row - 1][column - 1] = glyph;
}

void Picture::text(int row, int column, Colour colour, std::string_view text) {
  for (char c : text) put(row, column++, Glyph{static_cast<unsigned char>(c), colour});
}

}  // namespace game
