// PLAYER.DAT, the exchange files and CURRENT.DAY through the door: records by number, the
// player list in its orders, torn and odd files, and the run ending when the file cannot be had.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/locked_file.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "support/door_harness.h"

namespace {

using platform::OpenStatus;

PlayerRecord makeRecord(const char* handle, const char* userName, std::int16_t homeBbs, std::uint32_t wealth) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, handle);
  setRecordString(r.userName, sizeof r.userName, userName);
  r.homeBbs = homeBbs;
  r.wealth = wealth;
  r.gamesPlayed = 3;
  return r;
}

std::string imageOf(const PlayerRecord& r) {
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string dayBytes(std::int16_t day) {
  return std::string{static_cast<char>(day & 0xFF), static_cast<char>((day >> 8) & 0xFF)};
}

std::vector<int> recordNos() {
  std::vector<int> result;
  for (const PlayerListEntry& e : players::playerList) result.push_back(e.recordNo);
  return result;
}

class PlayerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    players::currentDay = 0;
    players::freePlayerList();
  }
  void TearDown() override {
    platform::setOpenFaultHook({});
    players::freePlayerList();
  }
  bool shows(const std::string& text) const { return door_.screenText().find(text) != std::string::npos; }
  bool logged(const std::string& line) const { return door_.readFile("ZAB1.LOG").find(line) != std::string::npos; }
  // Fails every open of one file name; others go ahead.
  void failOpensOf(const std::string& path, OpenStatus status) {
    platform::setOpenFaultHook([path, status](const std::string& p) { return p == path ? status : OpenStatus::Opened; });
  }

  DoorHarness door_;
};

TEST_F(PlayerFile, WritesAndReadsRecordsByNumber) {
  const PlayerRecord a = makeRecord("Ann", "Ann Archer", 1, 100);
  const PlayerRecord b = makeRecord("Bob", "Bob Baker", 2, 200);
  players::writePlayerRecord(a, 0, players::kPlayerFile);
  players::writePlayerRecord(b, 1, players::kPlayerFile);
  EXPECT_EQ(door_.readFile("PLAYER.DAT"), imageOf(a) + imageOf(b));

  PlayerRecord read = emptyPlayerRecord();
  EXPECT_EQ(players::readPlayerRecord(read, 1, players::kPlayerFile), 0);
  EXPECT_EQ(imageOf(read), imageOf(b));
}

TEST_F(PlayerFile, ExchangeFilesLiveInOutAndIn) {
  std::filesystem::create_directory(door_.path("OUT"));
  std::filesystem::create_directory(door_.path("IN"));
  const PlayerRecord a = makeRecord("Ann", "Ann Archer", 3, 100);
  players::writePlayerRecord(a, 0, 2);
  EXPECT_EQ(door_.readFile("OUT/ZAB_KS_P.DAT"), imageOf(a));
  EXPECT_FALSE(platform::fileExists(door_.path("PLAYER.DAT")));

  std::filesystem::copy_file(door_.path("OUT/ZAB_KS_P.DAT"), door_.path("IN/ZAB_KS_P.DAT"));
  PlayerRecord read = emptyPlayerRecord();
  EXPECT_EQ(players::readPlayerRecord(read, 0, 0), 0);
  EXPECT_EQ(imageOf(read), imageOf(a));
}

TEST_F(PlayerFile, ReadAndWritePastTheEnd) {
  const std::string three = imageOf(makeRecord("A", "a", 1, 1)) + imageOf(makeRecord("B", "b", 1, 2)) +
                            imageOf(makeRecord("C", "c", 1, 3));
  door_.writeFile("PLAYER.DAT", three);

  // Reading record 5 of three: success, and the buffer keeps its fields apart from recordNo.
  PlayerRecord buffer = makeRecord("Keep", "Keep Me", 4, 44);
  EXPECT_EQ(players::readPlayerRecord(buffer, 5, players::kPlayerFile), 0);
  PlayerRecord expected = makeRecord("Keep", "Keep Me", 4, 44);
  expected.recordNo = 5;
  EXPECT_EQ(imageOf(buffer), imageOf(expected));
  EXPECT_EQ(door_.readFile("PLAYER.DAT"), three);

  // Writing record 5 extends the file to six records and leaves the first three alone.
  const PlayerRecord f = makeRecord("F", "f", 1, 6);
  players::writePlayerRecord(f, 5, players::kPlayerFile);
  const std::string file = door_.readFile("PLAYER.DAT");
  ASSERT_EQ(file.size(), 6 * kPlayerRecordSize);
  EXPECT_EQ(file.substr(0, 3 * kPlayerRecordSize), three);
  EXPECT_EQ(file.substr(5 * kPlayerRecordSize), imageOf(f));
}

TEST_F(PlayerFile, NegativeNumberIsAnInvalidAccountAndIsNeverWritten) {
  const std::string one = imageOf(makeRecord("A", "a", 1, 1));
  door_.writeFile("PLAYER.DAT", one);
  PlayerRecord buffer = emptyPlayerRecord();
  EXPECT_EQ(players::readPlayerRecord(buffer, -1, players::kPlayerFile), -1);
  EXPECT_TRUE(shows("-1 is an Invalid Account Number! List players for account numbers."));
  players::writePlayerRecord(makeRecord("B", "b", 1, 2), -1, players::kPlayerFile);
  EXPECT_EQ(door_.readFile("PLAYER.DAT"), one);
}

TEST_F(PlayerFile, TornLastRecordIsReadAsFarAsItGoesAndLeftOutOfTheList) {
  const PlayerRecord last = makeRecord("Torn", "Torn Record", 9, 900);
  const std::string whole = imageOf(makeRecord("A", "a", 1, 1)) + imageOf(makeRecord("B", "b", 1, 2));
  const std::string torn = whole + imageOf(last).substr(0, 100);
  door_.writeFile("PLAYER.DAT", torn);

  PlayerRecord buffer = makeRecord("Old", "Old Buffer", 5, 55);
  buffer.gamesWon = 17;
  EXPECT_EQ(players::readPlayerRecord(buffer, 2, players::kPlayerFile), 0);
  EXPECT_STREQ(buffer.handle, "Torn");
  EXPECT_EQ(buffer.wealth, 900u);
  EXPECT_EQ(buffer.gamesWon, 17);   // beyond the 100 bytes the file holds

  players::loadPlayerList(players::kOrderWealth);
  EXPECT_EQ(recordNos(), (std::vector<int>{1, 0}));
  EXPECT_EQ(door_.readFile("PLAYER.DAT"), torn);
}

TEST_F(PlayerFile, MissingPlayerFileIsNormal) {
  PlayerRecord buffer = emptyPlayerRecord();
  EXPECT_EQ(players::readPlayerRecord(buffer, 0, players::kPlayerFile), -1);
  EXPECT_TRUE(shows("No PLAYER.DAT file found"));
  players::playerList.push_back(PlayerListEntry{});
  players::loadPlayerList(players::kOrderWealth);
  EXPECT_TRUE(players::playerList.empty());
  EXPECT_FALSE(platform::fileExists(door_.path("PLAYER.DAT")));
}

TEST_F(PlayerFile, ListOrdersWithTiesAndDeletedRecords) {
  const PlayerRecord records[] = {
      makeRecord("Ann", "Ann", 2, 100),        // 0
      makeRecord("Deleted", "Gone", 9, 999),   // 1
      makeRecord("Bob", "Bob", -1, 300),       // 2
      makeRecord("Cat", "Cat", 2, 100),        // 3
      makeRecord("DELETED", "Gone", 9, 999),   // 4
      makeRecord("Dan", "Dan", 5, 0x90000000), // 5: above 2^31, compared unsigned
      makeRecord("Eve", "Eve", 0, 300),        // 6
  };
  std::string file;
  for (const PlayerRecord& r : records) file += imageOf(r);
  door_.writeFile("PLAYER.DAT", file);

  struct Case {
    int order;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {players::kOrderWealth, {5, 6, 2, 3, 0}},
      {players::kOrderHomeBbs, {5, 3, 0, 6, 2}},
      {7, {6, 5, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    players::loadPlayerList(c.order);
    EXPECT_EQ(recordNos(), c.expected);
  }
  players::loadPlayerList(players::kOrderWealth);
  EXPECT_STREQ(players::playerList[0].handle, "Dan");
  EXPECT_STREQ(players::playerList[0].userName, "Dan");
  EXPECT_EQ(players::playerList[0].homeBbs, 5);
  EXPECT_EQ(players::playerList[0].wealth, 0x90000000u);
}

// The list as inserting one entry at a time builds it: past every entry with a greater key,
// in front of the first with a smaller or equal one.
std::vector<int> insertedOrder(const std::vector<PlayerRecord>& records, int order) {
  std::vector<PlayerListEntry> list;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (isDeletedHandle(records[i].handle, sizeof records[i].handle)) continue;
    PlayerListEntry e{};
    e.recordNo = static_cast<std::int16_t>(i);
    e.homeBbs = records[i].homeBbs;
    e.wealth = records[i].wealth;
    auto at = list.begin();
    if (order == players::kOrderWealth) {
      while (at != list.end() && at->wealth > e.wealth) ++at;
    } else if (order == players::kOrderHomeBbs) {
      while (at != list.end() && at->homeBbs > e.homeBbs) ++at;
    }
    list.insert(at, e);
  }
  std::vector<int> result;
  for (const PlayerListEntry& e : list) result.push_back(e.recordNo);
  return result;
}

TEST_F(PlayerFile, ListOrderMatchesOneByOneInsertionOnManyTies) {
  std::mt19937 random(7);
  std::vector<PlayerRecord> records;
  std::string file;
  for (int i = 0; i < 600; ++i) {
    const bool deleted = random() % 7 == 0;
    records.push_back(makeRecord(deleted ? "deleted" : "P", "U", static_cast<std::int16_t>(random() % 9) - 4,
                                 static_cast<std::uint32_t>(random() % 5) * 0x40000000u));
    file += imageOf(records.back());
  }
  door_.writeFile("PLAYER.DAT", file);
  for (int order : {players::kOrderWealth, players::kOrderHomeBbs, 3}) {
    SCOPED_TRACE(order);
    players::loadPlayerList(order);
    EXPECT_EQ(recordNos(), insertedOrder(records, order));
  }
}

TEST_F(PlayerFile, StringsWithoutNulAreCutInTheListAndKeptOnDisk) {
  std::string image = imageOf(makeRecord("x", "y", 1, 5));
  image.replace(0, 21, std::string(21, 'H'));
  image.replace(21, 51, std::string(51, 'N'));
  door_.writeFile("PLAYER.DAT", image);
  players::loadPlayerList(players::kOrderWealth);
  ASSERT_EQ(players::playerList.size(), 1u);
  EXPECT_EQ(std::string(players::playerList[0].handle), std::string(20, 'H'));
  EXPECT_EQ(std::string(players::playerList[0].userName), std::string(50, 'N'));
  EXPECT_EQ(door_.readFile("PLAYER.DAT"), image);
}

TEST_F(PlayerFile, CurrentDayIsReadFromTwoBytesOnly) {
  struct Case {
    const char* name;
    bool exists;
    std::string bytes;
    std::int16_t loaded;   // by the list load, starting from day 9
    std::int16_t read;     // by a record read, starting from day 9
  };
  const Case cases[] = {
      {"missing", false, "", 0, 9},   // a record read creates it empty, which stores no day
      {"empty", true, "", 9, 9},
      {"one byte", true, "\x05", 9, 9},
      {"day 7", true, dayBytes(7), 7, 7},
      {"day 300", true, dayBytes(300), 300, 300},
  };
  door_.writeFile("PLAYER.DAT", imageOf(makeRecord("A", "a", 1, 1)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(door_.path("CURRENT.DAY"));
    if (c.exists) door_.writeFile("CURRENT.DAY", c.bytes);
    players::currentDay = 9;
    players::loadPlayerList(players::kOrderWealth);
    EXPECT_EQ(players::currentDay, c.loaded);

    std::filesystem::remove(door_.path("CURRENT.DAY"));
    if (c.exists) door_.writeFile("CURRENT.DAY", c.bytes);
    players::currentDay = 9;
    PlayerRecord buffer = emptyPlayerRecord();
    players::readPlayerRecord(buffer, 0, players::kPlayerFile);
    EXPECT_EQ(players::currentDay, c.read);
    EXPECT_EQ(door_.readFile("CURRENT.DAY"), c.bytes);
  }
}

TEST_F(PlayerFile, WritingARecordFillsInOnlyAMissingDay) {
  struct Case {
    const char* name;
    bool exists;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"missing", false, "", dayBytes(3)},
      {"empty", true, "", dayBytes(3)},
      {"one byte", true, "\x05", dayBytes(3)},
      {"newer day kept", true, dayBytes(7), dayBytes(7)},
      {"older day kept", true, dayBytes(1), dayBytes(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(door_.path("CURRENT.DAY"));
    if (c.exists) door_.writeFile("CURRENT.DAY", c.before);
    players::currentDay = 3;
    players::writePlayerRecord(makeRecord("A", "a", 1, 1), 0, players::kPlayerFile);
    EXPECT_EQ(door_.readFile("CURRENT.DAY"), c.after);
    EXPECT_EQ(players::currentDay, 3);
  }
}

TEST_F(PlayerFile, DayFileTroubleNeverEndsTheRun) {
  const std::string dayPath = door_.path("CURRENT.DAY");
  const PlayerRecord a = makeRecord("A", "a", 1, 1);
  failOpensOf(dayPath, OpenStatus::Failed);

  EXPECT_EQ(door_.run([&] { players::writePlayerRecord(a, 0, players::kPlayerFile); }), -1);
  EXPECT_TRUE(shows("ERROR OPENING " + dayPath + " to write current day."));
  EXPECT_TRUE(logged("ERROR Opening: " + dayPath + " to write current day"));
  EXPECT_EQ(door_.readFile("PLAYER.DAT"), imageOf(a));

  players::currentDay = 9;
  PlayerRecord buffer = emptyPlayerRecord();
  EXPECT_EQ(players::readPlayerRecord(buffer, 0, players::kPlayerFile), 0);
  EXPECT_EQ(players::currentDay, 0);
  EXPECT_TRUE(shows("ERROR OPENING " + dayPath + " current day set to 0."));
  EXPECT_TRUE(logged("ERROR Opening: " + dayPath + ", current day set to 0"));

  door_.writeFile("CURRENT.DAY", dayBytes(4));
  players::currentDay = 9;
  players::loadPlayerList(players::kOrderWealth);
  EXPECT_EQ(players::currentDay, 0);
  EXPECT_EQ(players::playerList.size(), 1u);
}

TEST_F(PlayerFile, PlayerFileThatCannotBeOpenedEndsTheRun) {
  const std::string path = door_.path("PLAYER.DAT");
  door_.writeFile("PLAYER.DAT", imageOf(makeRecord("A", "a", 1, 1)));
  struct Case {
    const char* name;
    OpenStatus fault;
    std::function<void()> step;
    const char* shown;   // screen text before the path; nullptr when it goes to standard output
  };
  PlayerRecord buffer = emptyPlayerRecord();
  const Case cases[] = {
      {"write, busy", OpenStatus::Busy, [&] { players::writePlayerRecord(buffer, 0, 1); }, "ERROR OPENING "},
      {"write, failed", OpenStatus::Failed, [&] { players::writePlayerRecord(buffer, 0, 1); }, "ERROR OPENING "},
      {"read", OpenStatus::Failed, [&] { players::readPlayerRecord(buffer, 0, 1); }, nullptr},
      {"load", OpenStatus::Busy, [&] { players::loadPlayerList(players::kOrderWealth); }, "ERROR OPENING "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    od::od_clr_scr();
    std::filesystem::remove(door_.path("ZAB1.LOG"));
    failOpensOf(path, c.fault);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(door_.run(c.step), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (c.shown) EXPECT_TRUE(shows(c.shown + path));
    else EXPECT_EQ(out, "ERROR OPENING " + path + "\n\r");
    EXPECT_EQ(shows("NOPEN: ACCESS DENIED"), c.fault == OpenStatus::Busy);
    EXPECT_TRUE(logged("ERROR Opening: " + path));
  }
}


// The changes of a batch reach the file exactly, whether they lie close together (written with
// the records between them) or far apart, and however many wait.
TEST_F(PlayerFile, ABatchWritesEveryChangeAndLeavesTheRestAlone) {
  struct Case {
    std::vector<int> updates;
    int appends;
  };
  const Case cases[] = {
      {{0, 5, 6, 40, 41, 299}, 3},   // runs, small gaps, large gaps, the last record, appends
      {{299}, 1},                    // an update next to an append
      {{}, static_cast<int>(players::PlayerFileBatch::kMaxPending) + 5},  // written in parts
      {{7, 7, 7}, 0},                // one record changed three times
  };
  for (const Case& c : cases) {
    DoorHarness door;
    for (int r = 0; r < 300; ++r) players::writePlayerRecord(makeRecord("P", "P", 0, static_cast<std::uint32_t>(r)), r, players::kPlayerFile);
    std::string expected = door.readFile("PLAYER.DAT");
    {
      players::PlayerFileBatch batch;
      for (int r : c.updates) {
        EXPECT_TRUE(batch.update(r, [](PlayerRecord& p) { p.wealth += 1000; return true; }));
        PlayerRecord back = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(expected.data()) + r * kPlayerRecordSize);
        back.wealth += 1000;
        std::uint8_t bytes[kPlayerRecordSize];
        encodePlayerRecord(back, bytes);
        expected.replace(static_cast<std::size_t>(r) * kPlayerRecordSize, kPlayerRecordSize,
                         reinterpret_cast<const char*>(bytes), kPlayerRecordSize);
      }
      for (int a = 0; a < c.appends; ++a) {
        PlayerRecord added = makeRecord("New", "New", 0, static_cast<std::uint32_t>(a));
        EXPECT_EQ(batch.append(added).recordNo, 300 + a);
        expected += imageOf(added);
      }
      EXPECT_TRUE(batch.release());
    }
    EXPECT_TRUE(door.readFile("PLAYER.DAT") == expected) << c.updates.size() << " updates, " << c.appends << " appends";
  }
}
}  // namespace

TEST_F(PlayerFile, AppendTakesTheNumberFromTheFileLengthOverATornTail) {
  struct Case {
    const char* name;
    std::size_t bytesBefore;
    int expected;
  };
  for (const Case& c : {Case{"no file", 0, 0}, Case{"two records", 2 * kPlayerRecordSize, 2},
                        Case{"two records and a torn third", 2 * kPlayerRecordSize + 100, 2}}) {
    SCOPED_TRACE(c.name);
    DoorHarness door;
    if (c.bytesBefore) door.writeFile("PLAYER.DAT", std::string(c.bytesBefore, 'x'));
    PlayerRecord r = makeRecord("Dora", "Dora D", 0, 7);
    r.recordNo = 99;  // a number worked out before is not trusted
    const players::AppendOutcome outcome = players::appendPlayerRecord(r);
    EXPECT_EQ(outcome.recordNo, c.expected);
    EXPECT_EQ(r.recordNo, c.expected);
    const std::string file = door.readFile("PLAYER.DAT");
    ASSERT_EQ(file.size(), (c.expected + 1) * kPlayerRecordSize);
    EXPECT_EQ(file.substr(c.expected * kPlayerRecordSize), imageOf(r));
  }
}

// A batch keeps the file held from one change to the next, and lets it go once the hold has
// lasted its time, so other nodes get their turn during a long merge.
TEST_F(PlayerFile, ABatchHoldsTheFileAndLetsOthersInFromTimeToTime) {
  DoorHarness door;
  for (int r = 0; r < 3; ++r) players::writePlayerRecord(makeRecord("P", "P", 0, static_cast<std::uint32_t>(r)), r, players::kPlayerFile);
  int opens = 0;
  platform::setOpenFaultHook([&](const std::string& path) {
    if (path == players::playerFilePath()) ++opens;
    return OpenStatus::Opened;
  });
  {
    players::PlayerFileBatch batch;
    auto addOne = [](PlayerRecord& r) { ++r.wealth; return true; };
    EXPECT_TRUE(batch.update(0, addOne));
    EXPECT_TRUE(batch.update(1, addOne));
    PlayerRecord added = makeRecord("New", "New", 0, 9);
    EXPECT_EQ(batch.append(added).recordNo, 3);
    EXPECT_EQ(opens, 1) << "one hold for the changes in quick succession";
    door.clock().advance(players::PlayerFileBatch::kHoldMs);
    EXPECT_TRUE(batch.update(2, addOne));
    EXPECT_EQ(opens, 2) << "let go after its time, and taken again";
  }
  platform::setOpenFaultHook({});
  PlayerRecord back = emptyPlayerRecord();
  for (int r = 0; r < 3; ++r) {
    players::readPlayerRecord(back, r, players::kPlayerFile);
    EXPECT_EQ(back.wealth, static_cast<std::uint32_t>(r + 1));
  }
  EXPECT_EQ(door.readFile("PLAYER.DAT").size(), 4 * kPlayerRecordSize);
}
