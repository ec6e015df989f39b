// A maintenance ended by SIGTERM between two of its steps, as a shutdown or a cron time-out ends
// it: the next MAINTAIN goes on from there, the tournament day is counted once, and every player
// is still there. The run stops itself after the step the test names, so the signal lands
// exactly between two steps.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_dirs.h"
#include "e2e/league_files.h"
#include "players/player_record.h"

namespace {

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
    const std::string players = playerImage({"Ann", "Ann Smith", 3, 500, 0, 4}) + playerImage({"Bob", "Bob Jones", 3, 900, 1, 4});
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
    EXPECT_NE(dir.read("ZAB_KS_D.DAT"), todayDateLine()) << "the maintenance is still due";
    EXPECT_EQ(dir.read("PLAYER.DAT"), players);
    EXPECT_EQ(netmailCount(dir), step >= 3 ? 1 : 0);

    {
      DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
      EXPECT_EQ(maintain.wait(), 0);
    }
    EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x05\x00", 2));
    EXPECT_EQ(dir.read("ZAB_KS_D.DAT"), todayDateLine());
    EXPECT_EQ(dir.read("PLAYER.DAT"), players);
    EXPECT_EQ(netmailCount(dir), step >= 3 ? 2 : 1);
    EXPECT_NE(dir.read("ZAB1.LOG").find("Running Maintenance"), std::string::npos);
  }
}
