// The DELETE mode through scripted keys: what is marked, what is left, a record that changed
// hands between the search and the answer, and a deleted player who is still online.
#include <gtest/gtest.h>

#include "players/current_player.h"
#include "scores/listings.h"
#include "scores/player_deletion.h"
#include "scores/standings.h"
#include "scores_fixture.h"
#include "screens/shown_text.h"

namespace {

using PlayerDeletion = ScoresTest;

const std::vector<TestPlayer> kThree = {{"Annie", 1, 300}, {"Bert", 1, 500}, {"Carla", 2, 700}};

std::string record(const std::string& file, int n) { return file.substr(static_cast<std::size_t>(n) * kPlayerRecordSize, kPlayerRecordSize); }

std::string handleOf(const std::string& file, int n) {
  const std::string r = record(file, n);
  return r.substr(0, r.find('\0'));
}

}  // namespace

TEST_F(PlayerDeletion, ScriptedSessions) {
  struct Case {
    const char* what;
    bool ansi;
    std::string keys;
    std::vector<std::string> handles;  // after the session
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"quit at once", true, "Q", {"Annie", "Bert", "Carla"}, ""},
      {"delete Bert", true, "N" "ert\r" "Y" "Y" "Q", {"Annie", "Deleted", "Carla"}, "Handle: Bert,  Real Name: User Bert"},
      {"Enter counts as N, then delete", true, "\r" "ert\r" "\r" "y" "q", {"Annie", "Deleted", "Carla"}, ""},
      {"decline the deletion", true, "N" "ert\r" "Y" "N" "Q", {"Annie", "Bert", "Carla"}, ""},
      {"pass over the first match", true, "N" "a\r" "N" "Y" "Y" "Q", {"Deleted", "Bert", "Carla"}, "Do you mean Annie"},
      {"nobody matches", true, "N" "zzz\r" "k" "Q", {"Annie", "Bert", "Carla"}, "zzz is an Invalid Name!"},
      {"view the list first", true, "Y" "k" "Carla\r" "Y" "Y" "Q", {"Annie", "Bert", "Deleted"}, "  1   Carla"},
      {"plain caller", false, "N" "annie\r" "Y" "Y" "Q", {"Deleted", "Bert", "Carla"},
       "Enter the handle of the person you want to delete:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorHarness door(CallerOptions{.ansi = c.ansi});
    setLeague({{1, "One"}, {2, "Two"}}, 1);
    writePlayers(door, kThree);
    const std::string before = door.readFile("PLAYER.DAT");
    door.keys(c.keys);
    EXPECT_EQ(door.run([] { scores::deletePlayers(); }), -1);
    EXPECT_TRUE(door.terminal().inputEmpty());
    const std::string after = door.readFile("PLAYER.DAT");
    ASSERT_EQ(after.size(), before.size());
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(handleOf(after, n), c.handles[n]) << n;
      // Only the handle changes: the record keeps its place and every other field.
      EXPECT_EQ(record(after, n).substr(21), record(before, n).substr(21)) << n;
    }
    EXPECT_NE(shownText(door.sent()).find(c.shown), std::string::npos);
  }
}

// The sysop types a handle with a letter past ASCII, in other case: José is offered, not the
// richer Jose whose handle holds the letters before it.
TEST_F(PlayerDeletion, AnAccentedHandleInOtherCaseIsFound) {
  DoorHarness door;
  setLeague({{1, "One"}}, 1);
  writePlayers(door, {{"Jose", 1, 700}, {"Jos\x82", 1, 500}});
  door.keys("N" "jOS\x90\r" "Y" "Y" "Q");
  EXPECT_EQ(door.run([] { scores::deletePlayers(); }), -1);
  const std::string after = door.readFile("PLAYER.DAT");
  EXPECT_EQ(handleOf(after, 0), "Jose");
  EXPECT_EQ(handleOf(after, 1), "Deleted");
}

TEST_F(PlayerDeletion, ADeletedPlayerLeavesListingsAndTotals) {
  DoorHarness door;
  setLeague({{1, "One"}, {2, "Two"}}, 1);
  writePlayers(door, kThree);
  door.keys("N" "Bert\r" "Y" "Y" "Q");
  door.run([] { scores::deletePlayers(); });
  door.terminal().clearOutput();
  door.run([] { scores::listPlayers(scores::kAllPlayers); });
  EXPECT_EQ(shownText(door.sent()).find("Bert"), std::string::npos);
  players::loadPlayerList(scores::kOrderFileReversed);
  scores::buildBbsTotals(scores::kSummed);
  EXPECT_EQ(scores::bbsTotals.back().bbsNumber, 1);
  EXPECT_EQ(scores::bbsTotals.back().value, 300u);
  EXPECT_EQ(scores::bbsTotals.back().playerCount, 1);
  EXPECT_NE(door.readFile("ZAB1.LOG").find("Deleted player Bert (User Bert, record 1)"), std::string::npos);
}

TEST_F(PlayerDeletion, ARecordThatChangedHandsMeanwhileIsNotDeleted) {
  DoorHarness door;
  setLeague({{1, "One"}}, 1);
  writePlayers(door, kThree);
  // While the sysop answers the last question, another node puts a new player into record 1
  // (as a merge or a reset and enrolment could).
  const std::string keys = "N" "Bert\r" "Y" "Y" "k" "Q";
  std::size_t seen = 0;
  door.terminal().setOnKey([&](char) {
    if (++seen != keys.find("YY") + 2) return;
    PlayerRecord other = emptyPlayerRecord();
    setRecordString(other.handle, sizeof other.handle, "Bert");
    setRecordString(other.userName, sizeof other.userName, "Another Bert");
    players::writePlayerRecord(other, 1, players::kPlayerFile);
  });
  door.keys(keys);
  door.run([] { scores::deletePlayers(); });
  EXPECT_EQ(handleOf(door.readFile("PLAYER.DAT"), 1), "Bert");
  EXPECT_NE(shownText(door.sent()).find("Bert is no longer the player in record 1; nothing was deleted."), std::string::npos);
  EXPECT_NE(door.readFile("ZAB1.LOG").find("Record changed meanwhile, not deleted: Bert (User Bert, record 1)"),
            std::string::npos);
}

TEST_F(PlayerDeletion, ADeletedPlayerStillOnlineIsNotSavedBack) {
  DoorHarness door;
  setLeague({{1, "One"}}, 1);
  writePlayers(door, kThree);
  players::readPlayerRecord(players::currentPlayer, 1, players::kPlayerFile);
  players::noPlayer = false;
  players::currentPlayer.wealth = 12345;
  door.keys("N" "Bert\r" "Y" "Y" "Q");
  door.run([] { scores::deletePlayers(); });

  EXPECT_FALSE(players::saveCurrentPlayer());  // the exit write-back of the caller's node
  EXPECT_TRUE(players::noPlayer);
  const std::string file = door.readFile("PLAYER.DAT");
  EXPECT_EQ(handleOf(file, 1), "Deleted");
  EXPECT_EQ(record(file, 1).substr(76, 4), std::string("\xF4\x01\0\0", 4));  // wealth still 500
}
