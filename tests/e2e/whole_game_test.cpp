// Whole games through the built program, played as a caller plays them: keys in over the socket,
// the screen out. The board a caller sees is the one saved in PLAYER.DAT when they leave a game,
// so the test saves at once, reads the deal back, lets the solver find the moves, continues the
// saved game on the next visit and wins it with the keys alone.
#include <gtest/gtest.h>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "players/player_record.h"
#include "support/solver.h"
#include "support/player_bytes.h"

namespace {

void setUpDoor(const DoorDir& dir) {
  dir.write("PLAYER.DAT", onePlayerFile("Solver", "Sol Ver"));
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\nMaxGames -1\n");
  dir.write("door32.sys", "2\n" + std::to_string(kChildSocketFd) +
                              "\n38400\nSome BBS 1.0\n1\nSol Ver\nSol Ver\n100\n60\n1\n1\n");
}

PlayerRecord storedPlayer(const DoorDir& dir) {
  std::string stored = dir.read("PLAYER.DAT");
  if (stored.size() < kPlayerRecordSize) return emptyPlayerRecord();
  return decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(stored.data()));
}

// Sends keys after the mark and waits for the text they lead to.
bool step(DoorProcess& door, const std::string& keys, const std::string& expected) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected);
}

std::unique_ptr<DoorProcess> call(const DoorDir& dir) {
  auto door = std::make_unique<DoorProcess>(DoorProcess::Channel::Socket, dir.path,
                                            std::vector<std::string>{"-D", dir.path, "-N", "1"});
  EXPECT_TRUE(door->waitFor("Which: ")) << door->output();
  return door;
}

}  // namespace

TEST(WholeGame, SavedDealIsSolvedAndWonThroughTheKeys) {
  DoorDir dir;
  setUpDoor(dir);
  auto door = call(dir);
  ASSERT_TRUE(step(*door, "P", "Do you need instructions"));
  ASSERT_TRUE(step(*door, "N", "Move:"));

  // Deals come from the clock; the test solver gives up on a few of them. Such a deal is given
  // up as a player would: at the next visit the saved game is not continued and a new one dealt.
  std::vector<std::string> moves;
  int deals = 1;
  for (;; ++deals) {
    ASSERT_TRUE(step(*door, "Q", "o back to the game"));
    ASSERT_TRUE(step(*door, "S", "Come back when you want to continue."));
    ASSERT_TRUE(step(*door, " ", "Which: "));
    PlayerRecord saved = storedPlayer(dir);
    ASSERT_EQ(saved.savedGame, 1);
    ASSERT_EQ(saved.gamesPlayed, deals);
    moves = solveToKeys(saved.board);
    ASSERT_TRUE(step(*door, "P", "Do you need instructions"));
    ASSERT_TRUE(step(*door, "N", "continue your saved game"));
    if (!moves.empty()) break;
    ASSERT_LT(deals, 6) << "the solver found no solution for six deals running";
    ASSERT_TRUE(step(*door, "N", "Move:"));
  }

  ASSERT_TRUE(step(*door, "Y", "Move:"));
  std::string keys;
  for (const std::string& move : moves) keys += move;
  const std::string won = "Congratulations!  You won the game (" + std::to_string(100 / deals) + "% Win Ratio).";
  ASSERT_TRUE(step(*door, keys, won)) << door->output().substr(door->output().size() > 2000 ? door->output().size() - 2000 : 0);
  ASSERT_TRUE(step(*door, "N", "Which: "));
  ASSERT_TRUE(step(*door, "Q", "Press any key"));
  door->send(" ");
  EXPECT_EQ(door->wait(), 0);

  // Only the won game brought cards home: the given-up deals were left before any move.
  PlayerRecord after = storedPlayer(dir);
  EXPECT_EQ(after.wealth, 152u);
  EXPECT_EQ(after.gamesWon, 1);
  EXPECT_EQ(after.gamesPlayed, deals);
  EXPECT_EQ(after.savedGame, 0);
}

TEST(WholeGame, HangingUpInMidGameLeavesTheGameSavedForTheNextCall) {
  DoorDir dir;
  setUpDoor(dir);
  {
    auto door = call(dir);
    ASSERT_TRUE(step(*door, "P", "Do you need instructions"));
    ASSERT_TRUE(step(*door, "N", "Move:"));
    door->hangUp();
    door->wait();
  }
  PlayerRecord saved = storedPlayer(dir);
  EXPECT_EQ(saved.savedGame, 1);
  EXPECT_EQ(saved.gamesPlayed, 1);

  auto door = call(dir);
  ASSERT_TRUE(step(*door, "P", "Do you need instructions"));
  ASSERT_TRUE(step(*door, "N", "continue your saved game"));
  ASSERT_TRUE(step(*door, "Y", "Move:"));
  door->hangUp();
  door->wait();
  PlayerRecord again = storedPlayer(dir);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&again.board), sizeof again.board),
            std::string(reinterpret_cast<const char*>(&saved.board), sizeof saved.board));
  EXPECT_EQ(again.gamesPlayed, 1);
}
