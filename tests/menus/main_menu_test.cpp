// The main menu, the information sub-menu, the rules and about screens and the goodbye, played
// as a caller: keys in, the screen model, the bytes sent and PLAYER.DAT out.
#include <gtest/gtest.h>

#include <string>

#include "common/identity.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "menus/info_screens.h"
#include "menus/main_menu.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "screens/shown_text.h"
#include "support/door_harness.h"
#include "support/overwrite_watch.h"

namespace {


const std::string kPrompt = std::string(25, ' ') + "< Press any key to continue >";

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    doorSettings = DoorSettings{};
    players::currentDay = 0;
    players::currentPlayer = emptyPlayerRecord();
  }
  void TearDown() override { doorSettings = DoorSettings{}; }
};

}  // namespace

TEST_F(MainMenu, MenuRowsAsTheCallerSeesThem) {
  DoorHarness door;
  door.run([&] { menus::mainMenu(); });  // no keys: the caller hangs up at the menu's question
  EXPECT_EQ(door.row(1), identity::kNotice);
  EXPECT_EQ(door.row(2), identity::kProgramName);
  EXPECT_EQ(door.row(3), "");
  EXPECT_EQ(door.row(4), "     C)ompeting BBSs");
  EXPECT_EQ(door.row(5), "     I)nformation and Instructions");
  EXPECT_EQ(door.row(6), "     P)lay the Game");
  EXPECT_EQ(door.row(7), "     L)ist Tournament Players");
  EXPECT_EQ(door.row(8), "     S)end a message");
  EXPECT_EQ(door.row(9), "     V)iew Scores");
  EXPECT_EQ(door.row(10), "");
  EXPECT_EQ(door.row(11), "     Q)uit to Test BBS");
  EXPECT_EQ(door.row(13), "     Which:");
}

TEST_F(MainMenu, RedrawKeysChangeNothing) {
  DoorHarness door;
  door.keys("RT|!" "Q" "k");
  EXPECT_EQ(door.run([] { menus::mainMenu(); }), -1);
  EXPECT_EQ(countIn(shownText(door.sent()), "Which: "), 5);
  EXPECT_EQ(countIn(shownText(door.sent()), "Press any key"), 1);  // only the goodbye's
  EXPECT_FALSE(platform::fileExists(door.path("PLAYER.DAT")));
  EXPECT_TRUE(door.terminal().inputEmpty());
}

TEST_F(MainMenu, RedrawKeysRepairAScreenSpoiledFromOutside) {
  for (const char* key : {"R", "T", "|", "!"}) {
    SCOPED_TRACE(key);
    DoorHarness door;
    door.keys(std::string(key) + "Q");
    auto watch = watchOverwrite("\x1b[1;37;41m\x1b[2J\x1b[10;10Hsomething else\x1b[0m");
    door.run([] { menus::mainMenu(); });
    EXPECT_EQ(watch->differences, "");
  }
}

TEST_F(MainMenu, PlayWritesThePlayersRecordAtItsNumber) {
  DoorHarness door;
  setRecordString(players::currentPlayer.handle, sizeof players::currentPlayer.handle, "Annie");
  setRecordString(players::currentPlayer.userName, sizeof players::currentPlayer.userName, "Ann Smith");
  for (int r = 0; r < 3; ++r) players::writePlayerRecord(players::currentPlayer, r, players::kPlayerFile);
  players::currentPlayer.recordNo = 2;
  players::currentPlayer.wealth = 0x01020304;
  players::noPlayer = false;
  // The game is left at its first question (Q)uit; the menu's Q and the goodbye's key follow.
  // A game that asks nothing takes the first Q as the menu's and leaves a key over.
  door.keys("P" "Q" "Q" "k");
  EXPECT_EQ(door.run([] { menus::mainMenu(); }), -1);
  const std::string file = door.readFile("PLAYER.DAT");
  ASSERT_EQ(file.size(), 3u * 253);
  EXPECT_EQ(file.substr(2 * 253, 6), std::string("Annie\0", 6));
  EXPECT_EQ(file.substr(2 * 253 + 76, 4), "\x04\x03\x02\x01");
}

TEST_F(MainMenu, ListingsArePausedAfterwardsOtherItemsAreNot) {
  struct Case {
    const char* key;
    int pauses;  // besides the goodbye's
  };
  // V and S are each left at their first question with its Q)uit.
  for (Case c : {Case{"C", 1}, Case{"L", 1}, Case{"VQ", 0}, Case{"SQ", 0}}) {
    SCOPED_TRACE(c.key);
    DoorHarness door;
    door.keys(std::string(c.key) + (c.pauses ? "k" : "") + "Q" + "k");
    EXPECT_EQ(door.run([] { menus::mainMenu(); }), -1);
    EXPECT_EQ(countIn(shownText(door.sent()), "Press any key to continue"), c.pauses + 1);
    EXPECT_EQ(countIn(shownText(door.sent()), "Which: "), 2);
    EXPECT_TRUE(door.terminal().inputEmpty());
  }
}

TEST_F(MainMenu, GoodbyeWaitsForAKeyWithGraphicsAndThreeSecondsWithout) {
  {
    DoorHarness door;
    door.keys("k");
    door.run([] { menus::goodbyeScreen(); });
    EXPECT_EQ(door.row(10), kPrompt);
    EXPECT_EQ(door.clock().sleptMs, 0);
  }
  {
    DoorHarness door(CallerOptions{.ansi = false});
    EXPECT_EQ(door.run([] { menus::goodbyeScreen(); }), -1);
    EXPECT_EQ(countIn(shownText(door.sent()), "Press any key"), 0);
    EXPECT_EQ(door.clock().sleptMs, 3000);
  }
}

TEST_F(MainMenu, BbsNameWithControlBytesReachesNoTerminalAsCodes) {
  DoorHarness door(CallerOptions{.systemName = "Evil\x1b[2J\x07" "BBS"});
  door.run([] { menus::mainMenu(); });
  EXPECT_EQ(door.row(11), "     Q)uit to Evil?[2J?BBS");
  EXPECT_EQ(door.sent().find("Evil\x1b"), std::string::npos);
  EXPECT_EQ(door.sent().find('\x07'), std::string::npos);
}

TEST_F(MainMenu, InformationMenuLeavesOnQTOrEnter) {
  for (const char* leave : {"Q", "T", "\r", "t"}) {
    SCOPED_TRACE(testing::PrintToString(leave));
    DoorHarness door;
    door.keys(std::string("I") + leave + "Q" + "k");
    EXPECT_EQ(door.run([] { menus::mainMenu(); }), -1);
    EXPECT_EQ(countIn(shownText(door.sent()), "Which [Q]: "), 1);
    EXPECT_EQ(countIn(shownText(door.sent()), "Which: "), 2);
    EXPECT_TRUE(door.terminal().inputEmpty());
  }
}

TEST_F(MainMenu, InformationMenuItems) {
  DoorHarness door;
  door.keys("");
  door.run([] { menus::informationMenu(); });
  EXPECT_EQ(door.row(2), std::string("     I)nformation on ") + identity::kProgramName);
  EXPECT_EQ(door.row(3), "     L)ist Instructions");
  EXPECT_EQ(door.row(4), "     R)ules of the Tournament");
  EXPECT_EQ(door.row(6), "     Q)uit");
  EXPECT_EQ(door.row(8), "     Which [Q]:");
}

TEST_F(MainMenu, RulesScreenShowsTheTournamentValues) {
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi ? "ansi" : "plain");
    DoorHarness door(CallerOptions{.ansi = ansi});
    doorSettings.tournamentLength = 30;
    doorSettings.maxGamesPerDay = -1;
    players::currentDay = 7;
    door.keys("k");
    EXPECT_EQ(door.run([] { menus::rulesScreen(); }), -1);
    const int first = 4;  // after two line ends, or the heading and two line ends
    if (!ansi) {
      EXPECT_EQ(door.row(1), "The following are in effect for this Tournament:");
    }
    EXPECT_EQ(door.row(first), "          Tournament Length : 30 days");
    EXPECT_EQ(door.row(first + 1), "          Current Day       : 7");
    // The pause gets a line of its own: after the values it would run past column 80.
    EXPECT_EQ(door.row(first + 2), "          Maximum Games/Day : -1");
    EXPECT_EQ(door.row(first + 3), std::string(25, ' ') + "< Press any key to continue >");
  }
}

TEST_F(MainMenu, AboutScreenBoxedWithGraphicsAndListedWithout) {
  {
    DoorHarness door(CallerOptions{.ansi = false, .avatar = true});
    door.run([] { menus::aboutScreen(); });
    const unsigned char* box = od::od_control.boxChars;
    auto at7 = [&](int row, const std::string& text) { return door.row(row).substr(6, text.size()) == text; };
    EXPECT_EQ(door.ch(1, 5), box[od::BoxUpperLeft]);
    EXPECT_EQ(door.ch(13, 75), box[od::BoxLowerRight]);
    EXPECT_EQ(door.ch(2, 75), box[od::BoxRight]);
    EXPECT_TRUE(at7(2, std::string(identity::kProgramName) + " "));
    EXPECT_TRUE(at7(4, "Copyright "));
    EXPECT_EQ(door.row(4).find(".."), std::string::npos) << door.row(4);
    EXPECT_TRUE(at7(7, "Creation Team: "));
    EXPECT_TRUE(at7(8, "Lead Programmer:      The Kestrova Developers "));
    EXPECT_TRUE(at7(9, "Artwork:              The Kestrova Developers "));
    EXPECT_TRUE(at7(11, "Thank you to all the beta testers, users and friends. "));
    EXPECT_EQ(od::kit::screen().cursorRow(), 15);
  }
  {
    DoorHarness door(CallerOptions{.ansi = false});
    door.run([] { menus::aboutScreen(); });
    EXPECT_EQ(door.row(1), identity::kProgramName);
    EXPECT_EQ(door.row(2).substr(0, 10), "Copyright ");
    EXPECT_EQ(door.row(3), "");
    EXPECT_EQ(door.row(4), "Creation Team:");
    EXPECT_EQ(door.row(5), "Lead Programmer:      The Kestrova Developers");
    EXPECT_EQ(door.row(6), "Artwork:              The Kestrova Developers");
    EXPECT_EQ(door.row(7), "");
    EXPECT_EQ(door.row(8), "Thank you to all the beta testers, users and friends.");
  }
}

TEST_F(MainMenu, InstructionsFromTheSysopsFile) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.writeFile("ZAB_KS.ASC", "How to play\r\n");
  door.keys("L" "k" "Q");
  EXPECT_EQ(door.run([] { menus::informationMenu(); }), -1);
  EXPECT_NE(door.sent().find("How to play"), std::string::npos);
}
