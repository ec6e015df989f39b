// The face of a card: five lines of seven characters, a white card with the rank in two corners,
// the suit symbols as code page 437 glyphs (heart 3, diamond 4, club 5, spade 6), pips for Two
// to Ten and a letter drawn with box characters for the court cards.
#pragma once

#include <array>
#include <string>

#include "game/picture.h"

namespace game {

constexpr int kFaceLines = 5;
constexpr int kFaceWidth = 7;

using CardFace = std::array<std::array<Glyph, kFaceWidth>, kFaceLines>;

// The face of card 1..52; any other value gives a face of blanks.
CardFace cardFace(int card);
// One line of the face as colour-coded text for the kit's formatted output.
std::string faceLineText(const CardFace& face, int line);
// Writes the card with its top-left corner at screen column x, row y, one line per row.
void drawCard(int x, int y, int card);

}  // namespace game
