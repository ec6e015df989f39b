// Card faces as the caller's screen shows them.
#include <gtest/gtest.h>

#include "game/board_notation.h"
#include "game/card_face.h"
#include "game/game_door.h"

using namespace game;

namespace {
std::string cells(const GameDoor& game, int row, int column) {
  std::string text;
  for (int i = 0; i < kFaceWidth; ++i) text += static_cast<char>(game.door.ch(row, column + i));
  return text;
}
}  // namespace

TEST(CardFace, KingOfSpades) {
  GameDoor game;
  game.door.run([] { drawCard(10, 5, card("KS")); });
  const char* lines[5] = {"K\xB3   \xB3 ", "\x06\xB3\xB3\xD5\xBE\xB3 ", " \xB3\xC6\xB5 \xB3 ", " \xB3\xB3\xD4\xB8\xB3\x06",
                          " \xB3   \xB3K"};
  for (int line = 0; line < 5; ++line) EXPECT_EQ(cells(game, 5 + line, 10), lines[line]) << line;
  // Every character but the frame bars is black on white; the bars bright black on white.
  if (game.door.attr(5, 10) != 0x07) {
    EXPECT_EQ(game.door.attr(5, 10), 0x70);
    EXPECT_EQ(game.door.attr(7, 12), 0x70);
    EXPECT_EQ(game.door.attr(5, 11), 0x78);
    EXPECT_EQ(game.door.attr(9, 15), 0x78);
  }
}

TEST(CardFace, TenOfHeartsHasTwoDigitCorners) {
  GameDoor game;
  game.door.run([] { drawCard(2, 3, card("10H")); });
  EXPECT_EQ(cells(game, 3, 2), "1\xB3\x03 \x03\xB3 ");
  EXPECT_EQ(cells(game, 4, 2), "0\xB3\x03 \x03\xB3 ");
  EXPECT_EQ(cells(game, 5, 2), "\x03\xB3\x03 \x03\xB3\x03");
  EXPECT_EQ(cells(game, 6, 2), " \xB3\x03 \x03\xB3\x31");
  EXPECT_EQ(cells(game, 7, 2), " \xB3\x03 \x03\xB3\x30");
  if (game.door.attr(3, 2) != 0x07) {
    EXPECT_EQ(game.door.attr(3, 2), 0x74);
  }
}

TEST(CardFace, SuitGlyphsAndNoFaceForNonCards) {
  EXPECT_EQ(cardFace(card("2H"))[1][0].ch, 3);
  EXPECT_EQ(cardFace(card("2C"))[1][0].ch, 5);
  EXPECT_EQ(cardFace(card("2D"))[1][0].ch, 4);
  EXPECT_EQ(cardFace(card("2S"))[1][0].ch, 6);
  for (int value : {0, 53, 255}) EXPECT_EQ(cardFace(value)[0][0].ch, ' ');
}
