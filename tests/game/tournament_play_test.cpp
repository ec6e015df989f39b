// The play item through the menu's entry: the daily limit, saved games, the texts after each
// game, and a whole game won with the solver's keys.
#include <gtest/gtest.h>

#include <cstring>

#include "common/settings.h"
#include "game/board.h"
#include "game/deal.h"
#include "game/game_door.h"
#include "game/random.h"
#include "game/win_ratio.h"
#include "support/solver.h"

using namespace game;

namespace {
CardBoard dealtBoard(std::uint32_t seed) {
  seedRandom(seed);
  auto order = drawDealOrder();
  CardBoard board;
  std::memset(&board, 0, sizeof board);
  for (int k = 0; k < 52; ++k) board.boardColumns[k % 8][k / 8] = order[k];
  return board;
}
std::string repeat(const std::string& keys, int times) {
  std::string out;
  while (times--) out += keys;
  return out;
}
const char* const kSorry = "Sorry, you can not play again today.";
}  // namespace

TEST(TournamentPlay, DailyLimitAllowsOneStartMoreThanItSays) {
  struct Case { int limit; int games; int startsToday; bool refused; };
  const Case cases[] = {{0, 2, 1, true}, {3, 5, 4, true}, {-1, 6, 7, false}};
  for (const Case& c : cases) {
    GameDoor game;
    doorSettings.maxGamesPerDay = static_cast<std::int16_t>(c.limit);
    game.play("N" + repeat("QFY", c.games));   // forfeit each game, ask for another
    EXPECT_EQ(game.player.gamesToday, c.startsToday) << c.limit;
    EXPECT_EQ(game.count(kSorry), c.refused ? 1 : 0) << c.limit;
  }
}

TEST(TournamentPlay, OverTheLimitASavedGameWaitsForTomorrow) {
  GameDoor game;
  doorSettings.maxGamesPerDay = 0;
  game.saveBoard(dealtBoard(3));
  game.player.gamesToday = 1;
  game.play("N ");
  EXPECT_EQ(game.count(kSorry), 1);
  EXPECT_EQ(game.count("continue your saved game"), 0);
  EXPECT_EQ(game.player.savedGame, 1);
  EXPECT_EQ(game.player.gamesToday, 1);
}

TEST(TournamentPlay, LostGameAndInstructionsQuit) {
  {
    GameDoor game;
    game.play("Q");
    EXPECT_EQ(game.player.gamesToday, 0);
    EXPECT_EQ(game.player.gamesPlayed, 0);
  }
  GameDoor game;
  game.play("NQFN");
  EXPECT_EQ(game.count("To bad, you lost that game ( 0% Win Ratio)."), 1);
  EXPECT_EQ(game.player.gamesPlayed, 1);
  EXPECT_EQ(game.player.gamesWon, 0);
  EXPECT_EQ(game.player.savedGame, 0);
}

TEST(TournamentPlay, SaveThenContinueOrGiveUp) {
  PlayerRecord saved;
  {
    GameDoor game;
    game.player.gamesPlayed = 1;
    game.player.gamesWon = 1;
    game.player.wealth = 140;
    game.play("NQS ");
    EXPECT_EQ(game.count("Come back when you want to continue."), 1);
    EXPECT_EQ(game.count("You currently have a 50% Win Ratio and $140"), 1);
    EXPECT_EQ(game.player.savedGame, 1);
    saved = game.player;
  }
  {
    GameDoor game;   // continued: the same board, no new deal counted
    game.player = saved;
    game.play("NY");
    EXPECT_EQ(game.count("Do you wish to continue your saved game (Y/n)?"), 1);
    EXPECT_EQ(game.player.gamesPlayed, 2);
    EXPECT_EQ(std::memcmp(&game.player.board, &saved.board, sizeof saved.board), 0);
  }
  GameDoor game;     // given up: a new deal, the old game played and not won
  game.player = saved;
  game.play("NN");
  EXPECT_EQ(game.player.gamesPlayed, 3);
  EXPECT_EQ(game.player.gamesWon, 1);
  EXPECT_NE(std::memcmp(&game.player.board, &saved.board, sizeof saved.board), 0);
}

TEST(TournamentPlay, ADamagedSavedGameIsReplacedByANewDeal) {
  GameDoor game;
  CardBoard board = dealtBoard(5);
  board.boardColumns[7][0] = board.boardColumns[0][0];   // one card twice, one missing
  board.boardColumns[2][12] = 200;                        // and a value past the deck
  game.saveBoard(board);
  game.player.gamesPlayed = 8;
  game.player.gamesWon = 2;
  game.play("N ");
  EXPECT_EQ(game.count("Your saved game is damaged and can not be continued."), 1);
  EXPECT_EQ(game.count("continue your saved game"), 0);
  EXPECT_EQ(game.player.gamesPlayed, 9);
  EXPECT_EQ(game.player.gamesWon, 2);
  EXPECT_TRUE(boardIsSound(game.player.board));
}

TEST(TournamentPlay, ASavedGameWithEveryCardHomeIsReplacedToo) {
  GameDoor game;
  CardBoard board;
  std::memset(&board, 0, sizeof board);
  for (int suit = 0; suit < 4; ++suit) board.homeCells[suit] = static_cast<std::uint8_t>(suit * 13 + 12);  // the Kings
  game.saveBoard(board);
  game.play("N ");
  EXPECT_EQ(game.count("Your saved game is damaged and can not be continued."), 1);
  EXPECT_FALSE(allCardsHome(game.player.board));
}

TEST(WinRatio, WholePercentOfTheGamesPlayed) {
  struct Case {
    int won, played, ratio;
  } cases[] = {{29, 50, 58}, {57, 100, 57}, {1, 3, 33}, {2, 3, 66}, {1, 1, 100}, {0, 0, 0}, {5, -2, 0}};
  for (const Case& c : cases) {
    PlayerRecord player = emptyPlayerRecord();
    player.gamesWon = static_cast<std::int16_t>(c.won);
    player.gamesPlayed = static_cast<std::int16_t>(c.played);
    EXPECT_EQ(winRatio(player), c.ratio) << c.won << " of " << c.played;
  }
}

TEST(TournamentPlay, WholeGameWonWithTheSolversKeys) {
  const std::uint32_t seed = 20260101;
  std::vector<std::string> moves = solveToKeys(dealtBoard(seed));
  ASSERT_FALSE(moves.empty());
  std::string keys = "N";
  for (const std::string& move : moves) keys += move;
  GameDoor game;
  game.player.wealth = 10;
  seedRandom(seed);
  game.play(keys + "N");
  EXPECT_EQ(game.count("Congratulations!  You won the game (100% Win Ratio)."), 1);
  EXPECT_EQ(game.player.wealth, 10u + 152u);
  EXPECT_EQ(game.player.gamesWon, 1);
  EXPECT_EQ(game.player.gamesPlayed, 1);
  EXPECT_EQ(game.player.savedGame, 0);
  EXPECT_TRUE(game.door.terminal().inputEmpty());
}
