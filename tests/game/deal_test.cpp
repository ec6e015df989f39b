// The generator and the deal with a fixed seed.
#include <gtest/gtest.h>

#include <set>

#include "game/board_paint.h"
#include "game/deal.h"
#include "game/game_door.h"
#include "game/random.h"
#include "players/player_file.h"

using namespace game;

TEST(Random, LinearCongruentialSequence) {
  seedRandom(12345);
  EXPECT_EQ(nextRandom(), 15301);
  EXPECT_EQ(nextRandom(), 24996);
  EXPECT_EQ(nextRandom(), 10921);
  seedRandom(12345);
  EXPECT_EQ(randomUpTo(51), 15301 * 52 / 32767);
  for (int i = 0; i < 2000; ++i) {
    int v = randomUpTo(51);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 51);
  }
}

TEST(Deal, FixedSeedOrderAndSuccessiveDealsDiffer) {
  seedRandom(12345);
  auto first = drawDealOrder();
  auto second = drawDealOrder();
  EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 8), (std::vector<int>{25, 40, 18, 38, 31, 17, 35, 27}));
  EXPECT_NE(first, second);
  seedRandom(12345);
  EXPECT_EQ(drawDealOrder(), first);
  for (const auto& order : {first, second}) EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 52u);
}

TEST(Deal, DealsOntoTheBoardAndCountsTheGame) {
  GameDoor game;
  game.player.gamesPlayed = 4;
  game.player.board.freeSlots[1] = 9;
  game.player.board.homeCells[2] = 13;
  seedRandom(7);
  game.door.run([] { dealNewGame(); });
  const CardBoard& board = game.player.board;
  EXPECT_EQ(game.player.gamesPlayed, 5);
  std::set<int> cards;
  for (int column = 0; column < 8; ++column) {
    int count = 0;
    while (count < 17 && board.boardColumns[column][count]) cards.insert(board.boardColumns[column][count++]);
    EXPECT_EQ(count, column < 4 ? 7 : 6) << column;
  }
  EXPECT_EQ(cards.size(), 52u);
  for (int cell = 0; cell < 4; ++cell) {
    EXPECT_EQ(board.freeSlots[cell], 0);
    EXPECT_EQ(board.homeCells[cell], 0);
  }
  // Each card is drawn as it is dealt: the last one, row 6 of column 4, shows its rank.
  EXPECT_NE(game.door.ch(columnCardY(6) + 0, columnCardX(3)), ' ');
}
