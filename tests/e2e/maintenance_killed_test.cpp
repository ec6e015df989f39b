// A maintenance ended by SIGTERM between two of its steps, as a shutdown or a cron time-out ends
// it: the next MAINTAIN goes on from there, the tournament day is counted once, and every player
// is still there. The run stops itself after the step the test names, so the signal lands
// exactly between two steps.
#include <gtest/gtest.h>

#include <signal.h>

#include <ctime>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_dirs.h"
#include "players/player_record.h"

namespace {

std::string playerImage(const char* handle, const char* name, int recordNo, std::uint32_t wealth) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, handle);
  setRecordString(r.userName, sizeof r.userName, name);
  r.homeBbs = 3;
  r.recordNo = static_cast<std::int16_t>(recordNo);
  r.lastDay = 4;
  r.wealth = wealth;
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d\r\n", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
  return text;
}

int netmailCount(const DoorDir& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path + "netmail")) count += entry.is_regular_file();
  return count;
}

}  // namespace

TEST(MaintenanceKilled, TheNextMaintainGoesOnWithoutCountingTheDayTwice) {
  // Steps: 1 packets in, 2 the day counted, 3 this BBS's packet out, 4 the tournament-end check.
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE("ended after step " + std::to_string(step));
    DoorDir dir;
    setUpBbs(dir, "1:1/3");
    const std::string players = playerImage("Ann", "Ann Smith", 0, 500) + playerImage("Bob", "Bob Jones", 1, 900);
    dir.write("PLAYER.DAT", players);
    dir.write("CURRENT.DAY", std::string("\x04\x00", 2));
    dir.write("ZAB_KS_D.DAT", "01/01/01\r\n");
    {
      DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"},
                           {"KESTROVA_STOP_AFTER_STEP=" + std::to_string(step)});
      ASSERT_TRUE(maintain.waitStopped());
      maintain.signal(SIGTERM);
      maintain.signal(SIGCONT);
      EXPECT_EQ(maintain.wait(), 0);
    }
    EXPECT_EQ(dir.read("CURRENT.DAY"), step == 1 ? std::string("\x04\x00", 2) : std::string("\x05\x00", 2));
    EXPECT_NE(dir.read("ZAB_KS_D.DAT"), today()) << "the maintenance is still due";
    EXPECT_EQ(dir.read("PLAYER.DAT"), players);
    EXPECT_EQ(netmailCount(dir), step >= 3 ? 1 : 0);

    {
      DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
      EXPECT_EQ(maintain.wait(), 0);
    }
    EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x05\x00", 2));
    EXPECT_EQ(dir.read("ZAB_KS_D.DAT"), today());
    EXPECT_EQ(dir.read("PLAYER.DAT"), players);
    EXPECT_EQ(netmailCount(dir), step >= 3 ? 2 : 1);
    EXPECT_NE(dir.read("ZAB1.LOG").find("Running Maintenance"), std::string::npos);
  }
}
