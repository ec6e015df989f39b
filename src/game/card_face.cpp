// The face table and the writing of one card.
#include "game/card_face.h"

#include "doorkit/od.h"
#include "game/cards.h"

namespace game {
namespace {

// Per rank, per line: the five characters in the suit colour (corner, three middle, corner);
// the frame bars stand between them. 'S' marks the suit symbol.
const char* const kFaceTable[kRanksPerSuit][kFaceLines] = {
    {"A    ", "S    ", "  S  ", "    S", "    A"},                              // Ace
    {"2 S  ", "S    ", "     ", "    S", "  S 2"},                              // Two
    {"3 S  ", "S    ", "  S  ", "    S", "  S 3"},                              // Three
    {"4S S ", "S    ", "     ", "    S", " S S4"},                              // Four
    {"5S S ", "S    ", "  S  ", "    S", " S S5"},                              // Five
    {"6S S ", "S    ", " S S ", "    S", " S S6"},                              // Six
    {"7S S ", "S S  ", " S S ", "    S", " S S7"},                              // Seven
    {"8S S ", "S S  ", " S S ", "  S S", " S S8"},                              // Eight
    {"9S S ", "SS S ", "  S  ", " S SS", " S S9"},                              // Nine
    {"1S S ", "0S S ", "SS SS", " S S1", " S S0"},                              // Ten
    {"J    ", "S  \xD1 ", "   \xB3 ", " \xD4\xCD\xBES", "    J"},               // Jack
    {"Q    ", "S\xD5\xCD\xB8 ", " \xB3 \xB3 ", " \xD4\xCD\xB5S", "    Q"},       // Queen
    {"K    ", "S\xB3\xD5\xBE ", " \xC6\xB5  ", " \xB3\xD4\xB8S", "    K"},       // King
};

constexpr unsigned char kSuitGlyph[kSuits] = {3, 5, 4, 6};  // hearts, clubs, diamonds, spades
constexpr unsigned char kFrameBar = 179;

}  // namespace

CardFace cardFace(int card) {
  CardFace face{};
  if (!isCard(card)) return face;
  Colour colour = isRed(card) ? Colour::RedOnWhite : Colour::BlackOnWhite;
  unsigned char suit = kSuitGlyph[suitOf(card)];
  for (int line = 0; line < kFaceLines; ++line) {
    const char* chars = kFaceTable[rankOf(card)][line];
    static constexpr int kPosition[5] = {0, 2, 3, 4, 6};
    for (int i = 0; i < 5; ++i) {
      unsigned char c = static_cast<unsigned char>(chars[i]);
      face[line][kPosition[i]] = Glyph{c == 'S' ? suit : c, colour};
    }
    face[line][1] = face[line][5] = Glyph{kFrameBar, Colour::BarOnWhite};
  }
  return face;
}

std::string faceLineText(const CardFace& face, int line) {
  std::string text;
  Colour current = Colour::Blank;
  for (const Glyph& g : face[line]) {
    if (g.colour != current || text.empty()) {
      text += '`';
      text += colourName(g.colour);
      text += '`';
      current = g.colour;
    }
    text += static_cast<char>(g.ch);
  }
  return text;
}

void drawCard(int x, int y, int card) {
  if (!isCard(card)) return;
  CardFace face = cardFace(card);
  // The kit sends the five lines' cells in the order that needs the fewest colour changes.
  od::PaintCell cells[kFaceLines * kFaceWidth];
  int n = 0;
  for (int line = 0; line < kFaceLines; ++line)
    for (int i = 0; i < kFaceWidth; ++i) {
      Glyph g = face[line][i];
      cells[n++] = od::PaintCell{y + line, x + i, g.ch, attributeOf(g.colour), g.ch == ' '};
    }
  od::od_paint_cells(cells, n);
}

}  // namespace game
