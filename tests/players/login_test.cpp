// Login, enrolment, the handle check and the player search, played as a caller: scripted keys
// in, the screen model, PLAYER.DAT and the door log out. Player files are written byte by byte
// here, at the record layout's offsets, so the tests do not lean on the record codec.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "platform/locked_file.h"
#include "platform/paths.h"
#include "players/login.h"
#include "players/player_file.h"
#include "screens/shown_text.h"
#include "support/door_harness.h"

namespace {

constexpr int kRecord = 253;

struct Player {
  std::string handle;
  std::string userName;
  std::int16_t homeBbs = 0;
  std::uint32_t wealth = 0;
  std::int16_t lastDay = 0;
  std::int16_t gamesToday = 0;
};

void put16(std::string& bytes, int at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

int get16(const std::string& bytes, int at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string text(const std::string& bytes, int at, int width) {
  std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

std::string recordBytes(const Player& p, int recordNo) {
  std::string r(kRecord, '\0');
  r.replace(0, p.handle.size(), p.handle);
  r.replace(21, p.userName.size(), p.userName);
  put16(r, 72, p.homeBbs);
  put16(r, 74, p.lastDay);
  for (int i = 0; i < 4; ++i) r[76 + i] = static_cast<char>((p.wealth >> (8 * i)) & 0xFF);
  put16(r, 80, recordNo);
  put16(r, 230, p.gamesToday);
  return r;
}

void writePlayers(DoorHarness& door, const std::vector<Player>& players) {
  std::string file;
  for (std::size_t i = 0; i < players.size(); ++i) file += recordBytes(players[i], static_cast<int>(i));
  door.writeFile("PLAYER.DAT", file);
}

// The record's bytes; zeros where the file is shorter, so a missing record fails the checks.
std::string record(const DoorHarness& door, int recordNo) {
  const std::string file = door.readFile("PLAYER.DAT");
  std::string bytes = static_cast<std::size_t>(recordNo * kRecord) < file.size() ? file.substr(recordNo * kRecord, kRecord) : "";
  bytes.resize(kRecord, '\0');
  return bytes;
}

void writeDay(DoorHarness& door, int day) {
  std::string bytes(2, '\0');
  put16(bytes, 0, day);
  door.writeFile("CURRENT.DAY", bytes);
}

// Login runs on the globals of the player file and the league; each test starts them afresh.
class Login : public ::testing::Test {
 protected:
  void SetUp() override { resetGlobals(); }
  void TearDown() override { resetGlobals(); }
  static void resetGlobals() {
    doorSettings = DoorSettings{};
    league::leagueInfo = LeagueInfo{};
    league::ownNumber = 0;
    league::checkForDupes = true;
    players::currentDay = 0;
    players::currentPlayer = emptyPlayerRecord();
    players::noPlayer = true;
    players::foundPlayer = PlayerListEntry{};
    players::freePlayerList();
  }
  static void joinLeague(std::int16_t own) {
    league::ownNumber = own;
    doorSettings.leagueId = "001";
    league::leagueInfo.nodes = {LeagueNode{"1:100/1", 1, "Home BBS", false, "", ""},
                                LeagueNode{"1:100/2", 2, "Far Away BBS", true, "", ""}};
  }
  static void callerIs(const std::string& name) { od::od_control.userName = name; }
};

// The text stands on the screen from this row and column on.
::testing::AssertionResult textAt(const DoorHarness& door, int row, int column, const std::string& wanted) {
  const std::string shown = door.row(row).substr(column - 1, wanted.size());
  if (shown == wanted) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << " reads \"" << door.row(row) << "\"";
}


}  // namespace

TEST_F(Login, FirstCallerGetsRecordZeroAndTheNextRecordOne) {
  DoorHarness door;
  callerIs("Ann Smith");
  door.keys("Y" "Annie\r" "N");
  EXPECT_EQ(door.run([] { players::login(); }), -1);
  EXPECT_FALSE(players::noPlayer);
  EXPECT_EQ(door.readFile("PLAYER.DAT").size(), 1u * kRecord);
  EXPECT_EQ(text(record(door, 0), 0, 21), "Annie");
  EXPECT_EQ(text(record(door, 0), 21, 51), "Ann Smith");
  EXPECT_EQ(get16(record(door, 0), 80), 0);
  EXPECT_NE(door.readFile("ZAB1.LOG").find("Ann Smith joining the tournament"), std::string::npos);

  callerIs("Bob Jones");
  door.keys("\r" "Bobby\r" "n");
  EXPECT_EQ(door.run([] { players::login(); }), -1);
  EXPECT_EQ(door.readFile("PLAYER.DAT").size(), 2u * kRecord);
  EXPECT_EQ(text(record(door, 1), 0, 21), "Bobby");
  EXPECT_EQ(get16(record(door, 1), 80), 1);
  EXPECT_EQ(players::currentPlayer.recordNo, 1);
  EXPECT_STREQ(players::currentPlayer.handle, "Bobby");
}

// A deleted player's number is never given again: their message file may still be waiting.
TEST_F(Login, NewRecordGoesAfterTheLastRecordDeletedOrNot) {
  struct Case {
    const char* name;
    std::vector<Player> file;
    int expected;
  };
  const Case cases[] = {
      {"deleted slot at the end is not reused",
       {{"Ann", "Ann"}, {"Bob", "Bob"}, {"Deleted", "Old Carl"}}, 3},
      {"deleted slot inside is not reused",
       {{"Ann", "Ann"}, {"DELETED", "Old Carl"}, {"Bob", "Bob"}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness door;
    writePlayers(door, c.file);
    const std::string before = door.readFile("PLAYER.DAT");
    callerIs("Dora");
    door.keys("Y" "Dora\r" "N");
    EXPECT_EQ(door.run([] { players::login(); }), -1);
    const std::string after = door.readFile("PLAYER.DAT");
    EXPECT_EQ(after.size(), static_cast<std::size_t>(c.expected + 1) * kRecord);
    EXPECT_EQ(text(record(door, c.expected), 0, 21), "Dora");
    EXPECT_EQ(get16(record(door, c.expected), 80), c.expected);
    // Every other record is as it was.
    for (int r = 0; r < 3; ++r) {
      if (r == c.expected) continue;
      EXPECT_EQ(after.substr(r * kRecord, kRecord), before.substr(r * kRecord, kRecord)) << r;
    }
  }
}

TEST_F(Login, ReturningPlayerIsFoundIgnoringCase) {
  struct Case {
    const char* name;
    std::int16_t lastDay;
    int gamesTodayAfter;
  };
  for (Case c : {Case{"new day resets the day's games", 4, 0}, Case{"same day keeps them", 5, 3}}) {
    SCOPED_TRACE(c.name);
    DoorHarness door;
    joinLeague(1);
    writePlayers(door, {{"Zed", "Zed Zulu", 1, 900}, {"Annie", "ANN SMITH", 0, 50, c.lastDay, 3}});
    writeDay(door, 5);
    callerIs("ann smith");
    EXPECT_EQ(door.run([] { players::login(); }), -1);
    EXPECT_FALSE(players::noPlayer);
    EXPECT_EQ(players::currentPlayer.recordNo, 1);
    EXPECT_EQ(players::currentPlayer.gamesToday, c.gamesTodayAfter);
    const std::string written = record(door, 1);
    EXPECT_EQ(get16(written, 74), 5);                  // lastDay
    EXPECT_EQ(get16(written, 72), 1);                  // homeBbs 0 became this BBS
    EXPECT_EQ(get16(written, 230), c.gamesTodayAfter);
    EXPECT_EQ(countIn(shownText(door.sent()), "WELCOME"), 0);
  }
}

// The caller's own record of this BBS is found first, wherever the list puts it: a richer player
// of that name on another BBS, before it in wealth order, is someone else.
TEST_F(Login, TheCallersOwnRecordIsFoundBeforeARicherNamesakeElsewhere) {
  for (int ownHome : {1, 0}) {
    SCOPED_TRACE(ownHome);
    DoorHarness door;
    joinLeague(1);
    writePlayers(door, {{"Far Ann", "Ann Smith", 2, 500}, {"Local Ann", "ann smith", static_cast<std::int16_t>(ownHome), 10}});
    callerIs("Ann Smith");
    EXPECT_EQ(door.run([] { players::login(); }), -1);
    EXPECT_FALSE(players::noPlayer);
    EXPECT_EQ(players::currentPlayer.recordNo, 1);
    EXPECT_STREQ(players::currentPlayer.handle, "Local Ann");
    EXPECT_EQ(countIn(shownText(door.sent()), "Duplicate"), 0);
    EXPECT_EQ(door.readFile("ZAB1.LOG").find("rejected"), std::string::npos);
  }
}

// Without a record here, a player of that name on another BBS refuses the caller.
TEST_F(Login, NameOfAPlayerElsewhereIsRefusedWithTheDuplicateCheckOn) {
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi ? "boxed" : "plain");
    DoorHarness door(CallerOptions{.ansi = ansi});
    joinLeague(1);
    writePlayers(door, {{"Local Bob", "Bob Jones", 1, 10}, {"Far Ann", "Ann Smith", 2, 500}});
    const std::string before = door.readFile("PLAYER.DAT");
    callerIs("Ann Smith");
    door.keys("k");
    EXPECT_EQ(door.run([] { players::login(); }), 0);
    EXPECT_TRUE(players::noPlayer);
    EXPECT_EQ(door.readFile("PLAYER.DAT"), before);
    EXPECT_FALSE(platform::fileExists(door.path("CURRENT.DAY")));
    const std::string farBbs = league::leagueBbsName(2);
    EXPECT_NE(door.readFile("ZAB1.LOG").find("Ann Smith was found playing on BBS " + farBbs +
                                             " and rejected from playing here"),
              std::string::npos);
    if (ansi) {
      EXPECT_TRUE(textAt(door, 9, 7, "WARNING! Duplicate player name found in the Inter-BBS League 001 "));
      EXPECT_TRUE(textAt(door, 10, 7, "Ann Smith was already found in the database on "));
      EXPECT_TRUE(textAt(door, 11, 7, farBbs + ".  If you are not playing on that BBS, then "));
      EXPECT_TRUE(textAt(door, 12, 7, "you need to have the sysop change your name to play this game. "));
      EXPECT_TRUE(textAt(door, 13, 20, "< Press any key to return to the BBS >"));
    } else {
      EXPECT_EQ(door.row(1), "WARNING! Duplicate player name found in the Inter-BBS League 001");
      EXPECT_EQ(door.row(2), "Ann Smith was already found in the database on");
      EXPECT_EQ(door.row(3), farBbs + ".  If you are not playing on that BBS,");
      EXPECT_EQ(door.row(4), "then you need to have the sysop change your name to play this game.");
      EXPECT_EQ(door.row(5), std::string(25, ' ') + "< Press any key to continue >");
    }
  }
}

TEST_F(Login, WithTheDuplicateCheckOffOnlyThisBbsCounts) {
  {
    SCOPED_TRACE("a local record is used");
    DoorHarness door;
    joinLeague(1);
    league::checkForDupes = false;
    writePlayers(door, {{"Local Ann", "Ann Smith", 1, 10}, {"Far Ann", "Ann Smith", 2, 500}});
    callerIs("Ann Smith");
    EXPECT_EQ(door.run([] { players::login(); }), -1);
    EXPECT_EQ(players::currentPlayer.recordNo, 0);
  }
  {
    SCOPED_TRACE("only elsewhere: enrolled with the same name");
    DoorHarness door;
    joinLeague(1);
    league::checkForDupes = false;
    writePlayers(door, {{"Far Ann", "Ann Smith", 2, 500}});
    callerIs("Ann Smith");
    door.keys("Y" "Far Ann\r" "N");  // the handle of a player elsewhere may be taken
    EXPECT_EQ(door.run([] { players::login(); }), -1);
    EXPECT_EQ(text(record(door, 1), 0, 21), "Far Ann");
    EXPECT_EQ(text(record(door, 1), 21, 51), "Ann Smith");
    EXPECT_EQ(get16(record(door, 1), 72), 1);
    EXPECT_EQ(countIn(shownText(door.sent()), "already in use"), 0);
  }
}

TEST_F(Login, DecliningToJoinLeavesNoTrace) {
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi ? "boxed" : "plain");
    DoorHarness door(CallerOptions{.ansi = ansi});
    callerIs("Ann Smith");
    door.keys("n" "k");
    EXPECT_EQ(door.run([] { players::login(); }), 0);
    EXPECT_TRUE(players::noPlayer);
    EXPECT_FALSE(platform::fileExists(door.path("PLAYER.DAT")));
    EXPECT_EQ(countIn(door.screenText(), std::string("Come back when you are ready to play ") +
                                           identity::kProgramName + "."), 1);
    EXPECT_TRUE(door.terminal().inputEmpty());
  }
}

TEST_F(Login, EnrolmentBoxAsTheCallerSeesIt) {
  DoorHarness door;
  callerIs("Ann Smith");
  door.keys("Y" "Annie\r" "N");
  door.run([] { players::login(); });
  EXPECT_TRUE(textAt(door, 9, 7, "WELCOME!  You were not found in the player database. "));
  EXPECT_TRUE(textAt(door, 10, 7, "Would you like to join the Tournament (Y/n)? : Y "));
  EXPECT_TRUE(textAt(door, 11, 7, "Please enter the handle you want to use: "));
  EXPECT_TRUE(textAt(door, 11, 48, "Annie "));
  EXPECT_TRUE(textAt(door, 12, 7, "Would you like to read the instructions (Y/n)? : N "));
}

TEST_F(Login, PlainEnrolmentOffersTheInstructions) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.writeFile("ZAB_KS.ASC", "How to play\r\n");
  callerIs("Ann Smith");
  door.keys("y" "Annie\r" "\r" "k");
  EXPECT_EQ(door.run([] { players::login(); }), -1);
  EXPECT_EQ(door.row(1), "How to play");
  EXPECT_EQ(countIn(shownText(door.sent()), "Press any key to continue"), 1);
  EXPECT_EQ(countIn(shownText(door.sent()), "Would you like to join the Tournament (Y/n)? : Y\n\r"), 1);
  EXPECT_EQ(text(record(door, 0), 0, 21), "Annie");
}

TEST_F(Login, BlankAndDeletedHandlesAreRefusedSilently) {
  DoorHarness door;
  callerIs("Ann Smith");
  door.keys("Y" "dELETED\r" "\r" "    \r" "Annie\r" "N");
  EXPECT_EQ(door.run([] { players::login(); }), -1);
  EXPECT_EQ(text(record(door, 0), 0, 21), "Annie");
  EXPECT_EQ(countIn(shownText(door.sent()), "Please enter the handle you want to use:"), 4);
  EXPECT_EQ(countIn(shownText(door.sent()), "Make your choice"), 0);
}

TEST_F(Login, HandleOfAPlayerHereIsRefusedWithANotice) {
  // homeBbs 0 is a player of this BBS whose record predates the league.
  for (std::int16_t home : {std::int16_t{1}, std::int16_t{0}}) {
    SCOPED_TRACE(home);
    DoorHarness door;
    joinLeague(1);
    writePlayers(door, {{"Zed", "Zed Zulu", home, 100}});
    callerIs("Ann Smith");
    door.keys("Y" "zED\r" "k" "Annie\r" "N");
    EXPECT_EQ(door.run([] { players::login(); }), -1);
    EXPECT_EQ(countIn(shownText(door.sent()), "zED is already in use by a player on this BBS."), 1);
    EXPECT_EQ(text(record(door, 1), 0, 21), "Annie");
    EXPECT_EQ(text(record(door, 0), 0, 21), "Zed");
  }
}

TEST_F(Login, HandleCheckAnswers) {
  DoorHarness door;
  joinLeague(1);
  writePlayers(door, {{"Zed", "Zed Zulu", 1, 100}, {"Far", "Far Person", 2, 100}, {"Jos\x82", "Jose R", 1, 50}});
  struct Case {
    const char* handle;
    int expected;
  };
  for (Case c : {Case{"", -1}, Case{"                    ", -1}, Case{"Deleted", -1}, Case{"DELETED", -1},
                 Case{"far", 0}, Case{" Zed", 0}, Case{"New", 0}, Case{"Jose", 0}}) {
    SCOPED_TRACE(c.handle);
    int answer = 99;
    door.run([&] { answer = players::checkHandle(c.handle); });
    EXPECT_EQ(answer, c.expected);
  }
  // José's handle in capitals is his, by code page 437's pairs; Jose above is another handle.
  int answer = 99;
  door.keys(" ");
  door.run([&] { answer = players::checkHandle("JOS\x90"); });
  EXPECT_EQ(answer, -1);
}

TEST_F(Login, SearchWithEmptyTextOffersEachPlayerInWealthOrder) {
  DoorHarness door;
  joinLeague(1);
  writePlayers(door, {{"Ann", "Ann", 1, 10}, {"Bob", "Bob", 2, 300}, {"Cy", "Cy", 1, 20}});
  door.keys("NNn" "k");
  int answer = 0;
  EXPECT_EQ(door.run([&] { answer = players::searchPlayer(""); }), -1);
  EXPECT_EQ(answer, -1);
  const std::string sent = shownText(door.sent());
  const auto bob = sent.find("Do you mean Bob on " + league::leagueBbsName(2) + " (Y/n) ?");
  const auto cy = sent.find("Do you mean Cy on Test BBS (Y/n) ?");
  const auto ann = sent.find("Do you mean Ann on Test BBS (Y/n) ?");
  ASSERT_NE(bob, std::string::npos);
  ASSERT_NE(cy, std::string::npos);
  ASSERT_NE(ann, std::string::npos);
  EXPECT_LT(bob, cy);
  EXPECT_LT(cy, ann);
  EXPECT_NE(sent.find(" is an Invalid Name!  List the players for valid names."), std::string::npos);
}

TEST_F(Login, SearchFillsTheFoundPlayerWithTheOneConfirmed) {
  DoorHarness door;
  joinLeague(1);
  writePlayers(door, {{"Sandy", "Sandy S", 1, 10}, {"Andrew", "Andrew A", 2, 300}, {"Bob", "Bob B", 1, 20}});
  door.keys("N" "\r");  // not Andrew; Enter takes Sandy
  int answer = -1;
  door.run([&] { answer = players::searchPlayer("aNd"); });
  EXPECT_EQ(answer, 0);
  EXPECT_STREQ(players::foundPlayer.handle, "Sandy");
  EXPECT_STREQ(players::foundPlayer.userName, "Sandy S");
  EXPECT_EQ(players::foundPlayer.recordNo, 0);
  EXPECT_EQ(countIn(shownText(door.sent()), "Do you mean Bob"), 0);
}

TEST_F(Login, NamesFromOtherBbssReachNoTerminalAsControlCodes) {
  DoorHarness door(CallerOptions{.systemName = "Far\x1b[2J"});
  joinLeague(1);
  writePlayers(door, {{"Bad\x1b[5mGuy", "Bad Guy", 1, 10}});
  door.keys("Y");
  door.run([] { players::searchPlayer("guy"); });
  EXPECT_EQ(door.sent().find("Bad\x1b"), std::string::npos);
  EXPECT_EQ(door.sent().find("Far\x1b"), std::string::npos);
  EXPECT_EQ(countIn(shownText(door.sent()), "Do you mean Bad?[5mGuy on Far?[2J (Y/n) ?"), 1);
}

TEST_F(Login, FormatCharactersInNamesArePrintedAsThemselves) {
  DoorHarness door;
  joinLeague(1);
  writePlayers(door, {{"100%s%n", "Percy", 1, 10}});
  door.keys("Y" "100%s%n\r" "k" "Other\r" "N");
  callerIs("Ann %s");
  EXPECT_EQ(door.run([] { players::login(); }), -1);
  EXPECT_EQ(countIn(shownText(door.sent()), "100%s%n is already in use by a player on this BBS."), 1);
}

// Another node enrols a player while this caller is still answering the join questions: it
// happens on the key that closes the instructions screen, after this caller's handle was checked.
TEST_F(Login, EnrolmentOnAnotherNodeMeanwhileIsNeverOverwritten) {
  struct Case {
    const char* name;
    Player other;      // enrolled on the other node meanwhile
    std::string keys;  // after the instructions' closing key
    std::size_t records;
    int callerAt;
    const char* callerHandle;
  };
  const Case cases[] = {
      {"another player: both kept", {"Bobby", "Bob Jones"}, "", 2, 1, "Annie"},
      {"the same handle: the caller chooses again", {"Annie", "Bob Jones"}, "k" "Anna\r", 2, 1, "Anna"},
      {"the same caller on another node: that record is theirs", {"Ann2", "Ann Smith"}, "", 1, 0, "Ann2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGlobals();
    DoorHarness door;
    callerIs("Ann Smith");
    door.keys("Y" "Annie\r" "Y" "!" + c.keys);
    door.terminal().setOnKey([&](char key) {
      if (key != '!') return;
      PlayerRecord other = emptyPlayerRecord();
      setRecordString(other.handle, sizeof other.handle, c.other.handle.c_str());
      setRecordString(other.userName, sizeof other.userName, c.other.userName.c_str());
      players::appendPlayerRecord(other);
    });
    EXPECT_EQ(door.run([] { players::login(); }), -1);
    door.terminal().setOnKey({});
    EXPECT_EQ(door.readFile("PLAYER.DAT").size(), c.records * kRecord);
    EXPECT_EQ(text(record(door, 0), 0, 21), c.other.handle);
    EXPECT_EQ(text(record(door, c.callerAt), 0, 21), c.callerHandle);
    EXPECT_EQ(text(record(door, c.callerAt), 21, 51), "Ann Smith");
    EXPECT_EQ(get16(record(door, c.callerAt), 80), c.callerAt);
    EXPECT_EQ(players::currentPlayer.recordNo, c.callerAt);
    EXPECT_FALSE(players::noPlayer);
    EXPECT_TRUE(door.terminal().inputEmpty());
  }
}

// The sysop deletes the returning caller's record between the list load and the read.
TEST_F(Login, RecordDeletedDuringLoginIsNotTakenUp) {
  DoorHarness door;
  writePlayers(door, {{"Annie", "Ann Smith"}});
  callerIs("Ann Smith");
  platform::setOpenFaultHook([&, opens = 0](const std::string& path) mutable {
    // The first open is the list load; before the record is read it is deleted.
    if (path.find("PLAYER.DAT") != std::string::npos && ++opens == 2) {
      std::string file = door.readFile("PLAYER.DAT");
      file.replace(0, 8, std::string("Deleted\0", 8));
      door.writeFile("PLAYER.DAT", file);
    }
    return platform::OpenStatus::Opened;
  });
  door.keys("Y" "Annie2\r" "N");
  EXPECT_EQ(door.run([] { players::login(); }), -1);
  platform::setOpenFaultHook({});
  EXPECT_EQ(text(record(door, 0), 0, 21), "Deleted");
  EXPECT_EQ(text(record(door, 1), 0, 21), "Annie2");
  EXPECT_EQ(players::currentPlayer.recordNo, 1);
}
