// The tournament end: when it resets, in what order, what it leaves, what happens when a file
// will not go, and the callers who are still online when it happens.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/identity.h"
#include "league/tournament_end.h"
#include "maintenance/day_advance.h"
#include "platform/paths.h"
#include "players/current_player.h"
#include "scores/listings.h"
#include "scores/scores_fixture.h"
#include "screens/shown_text.h"

namespace {

using TournamentEnd = ScoresTest;

const std::string kDayZero("\0\0", 2);

// Positions of the texts in what the screen showed, in the order given; npos for a missing one.
std::vector<std::size_t> positions(const std::string& text, const std::vector<std::string>& wanted) {
  std::vector<std::size_t> at;
  for (const std::string& w : wanted) at.push_back(text.find(w));
  return at;
}

void fullDoorDirectory(const DoorHarness& door) {
  // Records 0, 2 and 7 live, 1 and 3 deleted.
  writePlayers(door, {{"Annie", 1, 300}, {"Deleted", 1, 0}, {"Bert", 2, 500}, {"DELETED", 2, 0}, {"c4", 1, 1},
                      {"c5", 1, 2}, {"c6", 2, 3}, {"Seven", 2, 700}});
  door.writeFile("CURRENT.DAY", std::string("\x1f\x00", 2));  // day 31
  std::filesystem::create_directories(door.path("OUT"));
  for (const char* name : {"0.MSG", "2.MSG", "3.MSG", "7.MSG", "2.TMP", "OUT/ZAB_KS_M.1", "OUT/ZAB_KS_M.2", "OUT/ZAB_KS_P.DAT",
                           "ZAB_KS.CFG", "INTERBBS.CFG", "ZAB_KS_D.DAT", "TOP15PLY.ASC", "ZAB_ANS.ART", "ONLINE.3"}) {
    door.writeFile(name, std::string("keep ") + name);
  }
}

}  // namespace

TEST_F(TournamentEnd, TheLengthDecidesWhenItEnds) {
  struct Case {
    std::int16_t length;
    std::int16_t day;
    bool resets;
  };
  for (Case c : {Case{30, 30, false}, Case{30, 31, true}, Case{0, 500, false}, Case{0, -1, false}, Case{-3, 0, true},
                 Case{-3, -4, false}, Case{league::kForcedReset, 0, true}, Case{league::kForcedReset, -5, false}}) {
    SCOPED_TRACE(std::to_string(c.length) + " on day " + std::to_string(c.day));
    DoorHarness door;
    writePlayers(door, {{"Annie", 0, 1}});
    doorSettings.tournamentLength = c.length;
    players::currentDay = c.day;
    door.run([] { league::checkTournamentEnd(); });
    EXPECT_EQ(platform::fileExists(door.path("PLAYER.DAT")), !c.resets);
    EXPECT_EQ(platform::fileExists(door.path("LST15PLY.ASC")), c.resets);
    if (!c.resets) {
      EXPECT_EQ(door.sent(), "");
    }
  }
}

TEST_F(TournamentEnd, ForcedFormResetsOnDayZeroAndKeepsTheLength) {
  DoorHarness door;
  writePlayers(door, {{"Annie", 0, 1}});
  doorSettings.tournamentLength = 30;
  door.run([] { league::forceTournamentEnd(); });
  EXPECT_FALSE(platform::fileExists(door.path("PLAYER.DAT")));
  EXPECT_EQ(doorSettings.tournamentLength, league::kForcedReset);
}

TEST_F(TournamentEnd, ResetInOrderAndWhatSurvivesIt) {
  DoorHarness door(CallerOptions{.ansi = false});
  setLeague({{1, "One"}, {2, "Two"}}, 1);
  fullDoorDirectory(door);
  doorSettings.tournamentLength = 30;
  players::currentDay = 31;
  EXPECT_EQ(door.run([] { league::checkTournamentEnd(); }), -1);

  const std::string text = shownText(door.sent());
  const std::vector<std::size_t> at =
      positions(text, {"The " + std::string(identity::kProgramName) + " game has ended, the game will be reset.",
                       "Creating Top 15 Bulletins", "All finished creating score files", "Removing player message files.....",
                       "Removing Outbound Inter-BBS Message Files..", "Removing player data file...",
                       "Resetting the current day file...", "FINISHED resetting."});
  for (std::size_t i = 0; i < at.size(); ++i) {
    ASSERT_NE(at[i], std::string::npos) << i;
    if (i) {
      EXPECT_LT(at[i - 1], at[i]) << i;
    }
  }
  EXPECT_NE(door.readFile("ZAB1.LOG").find("Tournament end, game automatically reset."), std::string::npos);

  // The final standings were taken before anything went.
  EXPECT_NE(door.readFile("LST15PLY.ASC").find("Seven"), std::string::npos);
  EXPECT_NE(door.readFile("LST15PLY.ASC").find("Top 15 Players of the Last"), std::string::npos);
  EXPECT_NE(door.readFile("LST15BBS.ASC").find("Two"), std::string::npos);
  EXPECT_TRUE(platform::fileExists(door.path("LST15PLY.ANS")));
  EXPECT_TRUE(platform::fileExists(door.path("LST15BBS.ANS")));

  // A reading copy left by a call that ended midway goes with the message files.
  for (const char* gone : {"PLAYER.DAT", "0.MSG", "2.MSG", "7.MSG", "2.TMP", "OUT/ZAB_KS_M.1", "OUT/ZAB_KS_M.2"}) {
    EXPECT_FALSE(platform::fileExists(door.path(gone))) << gone;
  }
  // A deleted player's message file goes too: the next tournament gives record 3 to someone new.
  EXPECT_FALSE(platform::fileExists(door.path("3.MSG")));
  for (const char* kept : {"OUT/ZAB_KS_P.DAT", "ZAB_KS.CFG", "INTERBBS.CFG", "ZAB_KS_D.DAT", "TOP15PLY.ASC", "ZAB_ANS.ART",
                           "ONLINE.3"}) {
    EXPECT_EQ(door.readFile(kept), std::string("keep ") + kept) << kept;
  }
  EXPECT_EQ(door.readFile("CURRENT.DAY"), kDayZero);
  EXPECT_EQ(players::currentDay, 0);
  EXPECT_TRUE(players::playerList.empty());

  // Choice L of the View Scores menu now shows the finished tournament.
  door.terminal().clearOutput();
  door.keys("LkkQ");
  door.run([] { scores::showScoresMenu(); });
  EXPECT_NE(shownText(door.sent()).find("Top 15 BBSs of the Last"), std::string::npos);
  EXPECT_NE(shownText(door.sent()).find("Top 15 Players of the Last"), std::string::npos);
}

TEST_F(TournamentEnd, AFileThatWillNotGoLeavesTheResetMarkedIncomplete) {
  struct Case {
    const char* stuck;  // made a directory with a file inside: it cannot be removed
    bool dayStored;
  };
  for (Case c : {Case{"7.MSG", true}, Case{"OUT/ZAB_KS_M.2", true}, Case{"CURRENT.DAY", false}}) {
    SCOPED_TRACE(c.stuck);
    DoorHarness door;
    setLeague({{1, "One"}, {2, "Two"}}, 1);
    fullDoorDirectory(door);
    std::filesystem::remove(door.path(c.stuck));
    std::filesystem::create_directories(door.path(std::string(c.stuck) + "/inside"));
    players::currentDay = 31;
    door.run([] { league::forceTournamentEnd(); });
    const std::string text = shownText(door.sent());
    EXPECT_NE(text.find("Unable to remove " + door.path(c.stuck)), std::string::npos);
    EXPECT_NE(text.find("The reset is INCOMPLETE: 1 file(s) could not be removed"), std::string::npos);
    EXPECT_EQ(text.find("FINISHED resetting."), std::string::npos);
    const std::string log = door.readFile("ZAB1.LOG");
    EXPECT_NE(log.find("Unable to remove " + door.path(c.stuck)), std::string::npos);
    EXPECT_NE(log.find("Tournament reset INCOMPLETE"), std::string::npos);
    // The rest of the reset went on.
    for (const char* gone : {"PLAYER.DAT", "2.MSG", "OUT/ZAB_KS_M.2"}) {
      if (std::string(gone) != c.stuck) {
        EXPECT_FALSE(platform::fileExists(door.path(gone))) << gone;
      }
    }
    EXPECT_EQ(c.dayStored, door.readFile("CURRENT.DAY") == kDayZero);
    EXPECT_EQ(!c.dayStored, text.find("Error creating CURRENT.DAY") != std::string::npos);
    EXPECT_EQ(players::currentDay, 0);
  }
}

TEST_F(TournamentEnd, CallersOnlineDuringTheResetDoNotBringTheirRecordsBack) {
  DoorHarness door;
  setLeague({{1, "One"}}, 1);
  writePlayers(door, {{"Annie", 1, 300}, {"Bert", 1, 500}});
  players::readPlayerRecord(players::currentPlayer, 1, players::kPlayerFile);
  players::noPlayer = false;
  players::currentPlayer.wealth = 999;
  players::currentDay = 31;
  door.run([] { league::forceTournamentEnd(); });

  // The exit write-back finds no record to write over and makes no new player file.
  EXPECT_FALSE(players::saveCurrentPlayer());
  EXPECT_FALSE(platform::fileExists(door.path("PLAYER.DAT")));
  EXPECT_TRUE(players::noPlayer);

  // A caller of the new tournament took record 0; the old record 0's caller cannot write over it.
  players::readPlayerRecord(players::currentPlayer, 0, players::kPlayerFile);
  PlayerRecord oldAnnie = emptyPlayerRecord();
  setRecordString(oldAnnie.handle, sizeof oldAnnie.handle, "Annie");
  setRecordString(oldAnnie.userName, sizeof oldAnnie.userName, "User Annie");
  PlayerRecord newcomer = emptyPlayerRecord();
  setRecordString(newcomer.handle, sizeof newcomer.handle, "Newcomer");
  setRecordString(newcomer.userName, sizeof newcomer.userName, "Someone Else");
  ASSERT_EQ(players::appendPlayerRecord(newcomer).recordNo, 0);
  players::currentPlayer = oldAnnie;
  players::currentPlayer.recordNo = 0;
  players::noPlayer = false;
  EXPECT_FALSE(players::saveCurrentPlayer());
  EXPECT_EQ(door.readFile("PLAYER.DAT").substr(0, 9), std::string("Newcomer\0", 9));
  EXPECT_EQ(door.readFile("PLAYER.DAT").size(), kPlayerRecordSize);
}

TEST_F(TournamentEnd, TheDayAdvanceEndsTheTournamentWhenTheDayPassesTheLength) {
  DoorHarness door;
  writePlayers(door, {{"Annie", 0, 1}});
  doorSettings.tournamentLength = 2;
  door.writeFile("CURRENT.DAY", std::string("\x01\x00", 2));
  door.run([] { maintenance::advanceDay(); });
  EXPECT_TRUE(platform::fileExists(door.path("PLAYER.DAT")));
  EXPECT_EQ(door.readFile("CURRENT.DAY"), std::string("\x02\x00", 2));
  door.run([] { maintenance::advanceDay(); });
  EXPECT_FALSE(platform::fileExists(door.path("PLAYER.DAT")));
  EXPECT_EQ(door.readFile("CURRENT.DAY"), kDayZero);
  EXPECT_NE(door.readFile("LST15PLY.ASC").find("Annie"), std::string::npos);
}
