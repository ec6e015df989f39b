// A picture of the game screen as the caller should see it: one glyph and colour per cell.
// The board is painted into a picture from its value; comparing the picture on the caller's
// screen with the next one tells exactly which cells a move changes, so only those are sent.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The colours the game screen uses. Blank is a space on black, whatever its foreground.
enum class Colour : std::uint8_t { Blank, Cyan, BrightCyan, BrightWhite, RedOnWhite, BlackOnWhite, BarOnWhite };

// The kit's name for the colour, as written between back quotes.
const char* colourName(Colour colour);
// The PC attribute of the colour (cyan for Blank).
std::uint8_t attributeOf(Colour colour);

struct Glyph {
  unsigned char ch = ' ';
  Colour colour = Colour::Blank;
};

// Two cells look alike on the caller's screen: the same character in the same colour, or two
// spaces on black.
bool sameLook(Glyph a, Glyph b);

constexpr int kPictureRows = 25;
constexpr int kPictureColumns = 80;

struct Picture {
  Glyph cells[kPictureRows][kPictureColumns];

  // Rows and columns count from 1; cells off the screen are ignored.
  void put(int row, int column, Glyph glyph);
  void text(int row, int column, Colour colour, std::string_view text);
  Glyph at(int row, int column) const { return cells[row - 1][column - 1]; }
};

}  // namespace game
