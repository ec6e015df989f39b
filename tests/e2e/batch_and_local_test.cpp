// The daily maintenance as a sysop's cron job runs it (no terminal anywhere), and the local
// door mode that follows on the same day: no second maintenance, and a caller who only presses
// Enter at the name prompt leaves without a trace in PLAYER.DAT.
#include <gtest/gtest.h>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"

TEST(BatchAndLocal, MaintainInAFreshDirectoryThenALocalStartTheSameDay) {
  DoorDir dir;
  {
    // The socket channel gives the program /dev/null for standard input and output.
    DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
    EXPECT_EQ(maintain.wait(), 0);
  }
  for (const char* made : {"IN", "OUT", "OUTBOUND", "CURRENT.DAY", "ZAB_KS_D.DAT"}) EXPECT_TRUE(dir.exists(made)) << made;
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x01\x00", 2));
  std::string date = dir.read("ZAB_KS_D.DAT");
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');
  EXPECT_EQ(date.substr(8), "\r\n");
  EXPECT_NE(dir.read("ZAB1.LOG").find("Running Maintenance"), std::string::npos);

  DoorProcess local(DoorProcess::Channel::Pty, dir.path, {"-L", "-N", "1"});
  ASSERT_TRUE(local.waitFor("Please enter your name: ")) << local.output();
  EXPECT_EQ(local.output().find("daily maintenance"), std::string::npos);
  local.send("\r");
  EXPECT_EQ(local.wait(), 0);
  EXPECT_FALSE(dir.exists("PLAYER.DAT"));
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x01\x00", 2));
}

TEST(BatchAndLocal, EmptyCommandLineListsTheOptions) {
  DoorDir dir;
  DoorProcess door(DoorProcess::Channel::Pty, dir.path, {});
  EXPECT_TRUE(door.waitFor("-N")) << door.output();
  EXPECT_EQ(door.wait(), 0);
  EXPECT_FALSE(dir.exists("PLAYER.DAT"));
}
