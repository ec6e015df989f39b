// Reading INTERBBS.CFG: this BBS's number, the table and its partner marks, the options, the
// tournament values that override the door file, and the names of the BBSs by number.
#include <gtest/gtest.h>

#include <string>

#include "common/league_config.h"
#include "common/settings.h"
#include "door/door_config.h"
#include "support/door_harness.h"

namespace {

class LeagueConfig : public testing::Test {
 protected:
  void SetUp() override {
    doorSettings = DoorSettings{};
    league::leagueInfo = LeagueInfo{};
    league::ownNumber = 0;
    league::ownHostList.clear();
    league::useWagonWheel = true;  // the read puts both options back to their defaults
    league::checkForDupes = false;
    doorSettings.thisBbsAddress = "1:100/200";
    doorSettings.leagueId = "001";
  }

  int read(const std::string& file) {
    door.writeFile("INTERBBS.CFG", file);
    return league::readLeagueConfig();
  }

  const std::vector<LeagueNode>& nodes() const { return league::leagueInfo.nodes; }

  DoorHarness door;
};

TEST_F(LeagueConfig, BuildsTheTableAndMarksPartnersBothWays) {
  ASSERT_EQ(read("; Kestrova league\r\n"
                 "LinkWith 1:100/200\r\n"
                 "LinkName  Home Board\r\n"
                 "LinkNumber 3\r\n"
                 "LinkHost 4\r\n"
                 "LinkWith 1:100/1\r\n"
                 "LinkName Coordinator\r\n"
                 "LinkNumber 1\r\n"
                 "LinkHost 3 5\r\n"
                 "LinkWith\t1:100/4 ; the fourth\r\n"
                 "LinkName Fourth Board   ; joined late\r\n"
                 "LinkLocation Somewhere\r\n"
                 "LinkNumber 4\r\n"
                 "LinkWith 1:100/6\n"
                 "LinkNumber 6\n"
                 "LinkHost 1\n"),
            0);
  EXPECT_EQ(league::ownNumber, 3);
  EXPECT_EQ(league::ownHostList, "4");
  ASSERT_EQ(nodes().size(), 4u);
  EXPECT_EQ(nodes()[0].address, "1:100/200");
  EXPECT_EQ(nodes()[0].name, "Home Board");
  EXPECT_FALSE(nodes()[0].linked);
  EXPECT_TRUE(nodes()[1].linked) << "its LinkHost names us";
  EXPECT_EQ(nodes()[2].address, "1:100/4");
  EXPECT_EQ(nodes()[2].name, "Fourth Board");
  EXPECT_EQ(nodes()[2].number, 4);
  EXPECT_TRUE(nodes()[2].linked) << "our LinkHost names it";
  EXPECT_FALSE(nodes()[3].linked);
  EXPECT_FALSE(league::useWagonWheel);
  EXPECT_TRUE(league::checkForDupes);
  EXPECT_EQ(league::leagueInfo.address, "1:100/200");
  EXPECT_EQ(league::leagueInfo.leagueName, "ZAB_KS League 001");
}

TEST_F(LeagueConfig, LinkHostBeforeLinkNumberSeesTheNumberHeldSoFar) {
  // Our own block: its LinkHost comes while the entry's number is still 0, so it is read as
  // another member's host list and our partner 5 is never marked.
  read("LinkWith 1:100/200\nLinkHost 5\nLinkNumber 3\n"
       "LinkWith 1:100/5\nLinkNumber 5\n"
       "LinkWith 1:100/9\nLinkHost 3\nLinkNumber 9\n");
  EXPECT_EQ(league::ownNumber, 3);
  EXPECT_EQ(league::ownHostList, "");
  ASSERT_EQ(nodes().size(), 3u);
  EXPECT_FALSE(nodes()[1].linked);
  EXPECT_TRUE(nodes()[2].linked);
}

TEST_F(LeagueConfig, OwnAddressIsFoundAsASubstringOfALongerOne) {
  doorSettings.thisBbsAddress = "1:2/3";
  read("LinkWith 1:2/34\nLinkNumber 7\nLinkWith 1:2/3\nLinkNumber 2\n");
  EXPECT_EQ(league::ownNumber, 7);
}

TEST_F(LeagueConfig, OwnNumberComesFromTheNextNumberLineEvenInTheNextBlock) {
  read("LinkWith 1:100/200\nLinkName Home\n;LinkNumber 8\nLinkWith 1:100/1\nLINKNUMBER 1 ; coordinator\n");
  EXPECT_EQ(league::ownNumber, 1);
}

TEST_F(LeagueConfig, WithoutAnAddressOfItsOwnThisBbsIsNoMember) {
  doorSettings.thisBbsAddress = "";
  read("LinkWith 1:100/1\nLinkNumber 1\n");
  EXPECT_EQ(league::ownNumber, 0) << "an empty address must not claim the coordinator's block";
  EXPECT_EQ(nodes().size(), 1u);
}

TEST_F(LeagueConfig, KeywordsInAnyCaseAndTheOptionValues) {
  struct Case {
    const char* line;
    bool wagonWheel, dupes;
  };
  const Case cases[] = {
      {"Use_Wagon_Wheel true", true, true},
      {"USE_WAGON_WHEEL TRUE ; hub first", true, true},
      {"use_wagon_wheel Yes", false, true},
      {"Check_For_Dupes FALSE", false, false},
      {"check_for_dupes True", false, true},
      {"Check_For_Dupes", false, false},
  };
  for (const Case& c : cases) {
    read(std::string("linkwith 1:1/1\nLINKWITH 1:1/2\nLinkWith 1:1/3\nlinkname Third\n") + c.line + "\n");
    EXPECT_EQ(nodes().size(), 3u) << c.line;
    EXPECT_EQ(nodes().back().name, "Third") << c.line;
    EXPECT_EQ(league::useWagonWheel, c.wagonWheel) << c.line;
    EXPECT_EQ(league::checkForDupes, c.dupes) << c.line;
  }
}

// LinkMaxPlayers belongs to the block it stands in; a block without one, or with a value that is no
// number, keeps the fair share (-1); a negative one allows none, an overlong one is clamped.
TEST_F(LeagueConfig, LinkMaxPlayersIsTheRoomOfItsOwnBlock) {
  read("LinkMaxPlayers 7\n"  // before any block: nobody's
       "LinkWith 1:1/1\nLinkNumber 1\nlinkmaxplayers 500 ; the hub\n"
       "LinkWith 1:1/2\nLinkNumber 2\n"
       "LinkWith 1:1/3\nLinkMaxPlayers many\n"
       "LinkWith 1:1/4\nLinkMaxPlayers 0\n"
       "LinkWith 1:1/5\nLinkMaxPlayers -3\n"
       "LinkWith 1:1/6\nLinkMaxPlayers 99999\n");
  ASSERT_EQ(nodes().size(), 6u);
  const int expected[] = {500, -1, -1, 0, 0, 32767};
  for (std::size_t i = 0; i < nodes().size(); ++i) EXPECT_EQ(nodes()[i].maxPlayers, expected[i]) << nodes()[i].address;
}

TEST_F(LeagueConfig, BlockLinesBeforeTheFirstLinkWithAreIgnored) {
  read("LinkName Nobody\nLinkNumber 4\nLinkHost 3\nLinkWith 1:1/1\nLinkNumber 2\n");
  ASSERT_EQ(nodes().size(), 1u);
  EXPECT_EQ(nodes()[0].name, "");
  EXPECT_EQ(nodes()[0].number, 2);
  EXPECT_FALSE(nodes()[0].linked);
}

TEST_F(LeagueConfig, LeagueFileValuesOverrideTheDoorFile) {
  door::doorConfigKeyword("MaxGames", "5");
  door::doorConfigKeyword("Length", "30");
  door::doorConfigKeyword("TotalNodes", "9");
  read("Max_Games 3\nLinkWith 1:100/200\nLinkNumber 2\nlength 14 ; two weeks\n");
  EXPECT_EQ(doorSettings.maxGamesPerDay, 3);
  EXPECT_EQ(doorSettings.tournamentLength, 14);
}

TEST_F(LeagueConfig, WithoutTheFileTheGameIsLocal) {
  door::doorConfigKeyword("MaxGames", "5");
  EXPECT_EQ(league::readLeagueConfig(), 6);
  EXPECT_NE(door.screenText().find("Unable to open " + door.path("INTERBBS.CFG") + ", forcing local game."),
            std::string::npos)
      << door.screenText();
  EXPECT_EQ(league::ownNumber, 0);
  EXPECT_TRUE(nodes().empty());
  EXPECT_EQ(doorSettings.maxGamesPerDay, 5);
  EXPECT_EQ(league::leagueInfo.leagueName, "ZAB_KS League 001");
  EXPECT_EQ(league::leagueBbsName(0), "Test BBS");
}

TEST_F(LeagueConfig, OverlongLinesAndValuesAreCut) {
  const std::string pad(128 - std::string("LinkName ").size(), 'n');
  read("LinkWith 1:100/200\n"
       "LinkName " + pad + "LinkWith 9:9/9\n"             // the tail past the line limit is dropped
       "LinkNumber 70000\n"
       "; " + std::string(600, 'c') + "\n"
       "LinkWith 12345:12345/12345.12345999\n"
       "LinkNumber -70000\n"
       "LinkHost " + std::string(200, '7') + "\n"
       "LinkWith 1:1/1\n"
       "LinkName " + std::string(500, 'x') + "\n");
  ASSERT_EQ(nodes().size(), 3u);
  EXPECT_EQ(nodes()[0].name, std::string(20, 'n'));
  EXPECT_EQ(nodes()[0].number, 32767);
  EXPECT_EQ(league::ownNumber, 32767);
  EXPECT_EQ(nodes()[1].address, "12345:12345/12345.12345");
  EXPECT_EQ(nodes()[1].number, -32768);
  EXPECT_EQ(nodes()[2].name, std::string(20, 'x'));
}

// A negative number in this BBS's own block (a fuzz run met one, which the target had taken
// for a fault) is kept as written, like any other number that has no routing table place.
TEST_F(LeagueConfig, ANegativeOwnNumberIsKeptAsWritten) {
  read("LinkWith 1:100/200\nLinkName Home Board\nLinkNumber -3\nLinkHost 1\n"
       "LinkWith 1:100/1\nLinkNumber 1\nLinkHost -3\n");
  EXPECT_EQ(league::ownNumber, -3);
  EXPECT_EQ(league::ownHostList, "1");
  ASSERT_EQ(nodes().size(), 2u);
  EXPECT_TRUE(nodes()[1].linked);
  EXPECT_EQ(league::leagueBbsName(-3), "Test BBS");
}

TEST_F(LeagueConfig, BbsNamesByNumber) {
  read("LinkWith 1:100/200\nLinkName Home Board\nLinkNumber 3\n"
       "LinkWith 1:100/1\nLinkName Coordinator\nLinkNumber 1\n");
  std::string first = league::leagueBbsName(1);
  std::string unknown = league::leagueBbsName(7);
  EXPECT_EQ(first, "Coordinator");
  EXPECT_EQ(unknown, "BBS 7 (Unknown)");
  EXPECT_EQ(league::leagueBbsName(3), "Test BBS") << "our own number gives the kit's BBS name";
}

}  // namespace
