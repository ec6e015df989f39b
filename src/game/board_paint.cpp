// Painting the game screen into a picture, layer by layer in the order the board is drawn, so
// that later layers cover earlier ones as they do on the caller's screen.
#include "game/board_paint.h"

#include <cstdio>

#include "doorkit/od.h"
#include "game/board.h"
#include "game/card_face.h"
#include "game/cards.h"

namespace game {
namespace {

void paintFrame(Picture& picture, const unsigned char* box) {
  for (int column = 1; column <= kFrameRight; ++column) {
    bool left = column == 1, right = column == kFrameRight;
    unsigned char top = left ? box[od::BoxUpperLeft] : right ? box[od::BoxUpperRight] : box[od::BoxTop];
    unsigned char bottom = left ? box[od::BoxLowerLeft] : right ? box[od::BoxLowerRight] : box[od::BoxBottom];
    picture.put(1, column, Glyph{top, Colour::Cyan});
    picture.put(kFrameBottom, column, Glyph{bottom, Colour::Cyan});
  }
  for (int row = 2; row < kFrameBottom; ++row) {
    picture.put(row, 1, Glyph{box[od::BoxLeft], Colour::Cyan});
    picture.put(row, kFrameRight, Glyph{box[od::BoxRight], Colour::Cyan});
  }
}

void paintCard(Picture& picture, int x, int y, int card) {
  if (!isCard(card)) return;
  CardFace face = cardFace(card);
  for (int line = 0; line < kFaceLines; ++line)
    for (int i = 0; i < kFaceWidth; ++i) picture.put(y + line, x + i, face[line][i]);
}

}  // namespace

int titleColumn(std::size_t length) {
  int column = (kFrameRight - static_cast<int>(length)) / 2;
  return column < 1 ? 1 : column;
}

Picture paintBoard(const BoardScene& scene) {
  Picture picture;
  paintFrame(picture, scene.boxChars);
  picture.text(1, titleColumn(scene.title.size()), Colour::BrightWhite, scene.title);
  picture.text(13, 67, Colour::BrightWhite, " Home ");
  picture.text(4, 67, Colour::BrightWhite, " Free ");
  int x = 3;
  auto key = [&](Colour colour, std::string_view text) {
    picture.text(kMoveLineRow, x, colour, text);
    x += static_cast<int>(text.size());
  };
  key(Colour::BrightWhite, "KEYS: ");
  key(Colour::BrightCyan, "Q");
  key(Colour::Cyan, ")uit, ");
  key(Colour::BrightCyan, "R");
  key(Colour::Cyan, ")edraw, ");
  key(Colour::BrightCyan, "I");
  key(Colour::Cyan, ")nstructions or choose a card.");
  char wealth[16];
  std::snprintf(wealth, sizeof wealth, "$%5u", static_cast<unsigned>(scene.wealth));
  picture.text(kWealthRow, kWealthColumn, Colour::BrightWhite, wealth);

  for (int column = 0; column < kColumns; ++column)
    picture.put(2, 8 * column + 5, Glyph{static_cast<unsigned char>(columnPlace(column)), Colour::BrightWhite});
  for (int cell = 0; cell < 4; ++cell) {
    picture.put(freeCardY(cell), 66, Glyph{static_cast<unsigned char>(placeLabel(freePlace(cell))), Colour::BrightWhite});
    picture.put(homeCardY(cell), 66, Glyph{static_cast<unsigned char>(placeLabel(homePlace(cell))), Colour::BrightWhite});
  }

  const CardBoard& board = scene.board;
  for (int cell = 0; cell < 4; ++cell) paintCard(picture, kCellCardX, homeCardY(cell), board.homeCells[cell]);
  for (int cell = 0; cell < 4; ++cell) paintCard(picture, kCellCardX, freeCardY(cell), board.freeSlots[cell]);
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < kColumnRows && board.boardColumns[column][row] != 0; ++row)
      paintCard(picture, columnCardX(column), columnCardY(row), board.boardColumns[column][row]);

  if (scene.moveSource != 0) {
    x = kMoveLineColumn;
    auto part = [&](Colour colour, std::string_view text) {
      picture.text(kMoveLineRow, x, colour, text);
      x += static_cast<int>(text.size());
    };
    char source[2] = {scene.moveSource, 0};
    part(Colour::Cyan, " Move: ");
    part(Colour::BrightCyan, source);
    part(Colour::Cyan, " to ");
    part(Colour::BrightCyan, "? ");
  }
  return picture;
}

}  // namespace game
