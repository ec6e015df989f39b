// A whole tournament of two days as a sysop runs it: MAINTAIN from cron, callers joining in
// between, BULLETINS, and the third MAINTAIN that ends the tournament, writes the bulletins of
// the finished tournament and starts again at day 0.
#include <gtest/gtest.h>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"

namespace {

void maintain(const DoorDir& dir) {
  DoorProcess run(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
  EXPECT_EQ(run.wait(), 0);
}

// A new caller in local mode joins under the handle and leaves at the main menu.
void joinLocally(const DoorDir& dir, const std::string& name, const std::string& handle) {
  DoorProcess local(DoorProcess::Channel::Pty, dir.path, {"-L", "-N", "1"});
  ASSERT_TRUE(local.waitFor("Please enter your name: ")) << local.output();
  local.send(name + "\r");
  ASSERT_TRUE(local.waitFor("Would you like to join the Tournament")) << local.output();
  local.send("Y");
  ASSERT_TRUE(local.waitFor("Please enter the handle you want to use:")) << local.output();
  local.send(handle + "\r");
  ASSERT_TRUE(local.waitFor("Would you like to read the instructions")) << local.output();
  local.send("N");
  ASSERT_TRUE(local.waitFor("Which: ")) << local.output();
  local.send("Q");
  ASSERT_TRUE(local.waitFor("Press any key")) << local.output();
  local.send(" ");
  EXPECT_EQ(local.wait(), 0);
}

}  // namespace

TEST(ScoresTournamentEnd, TwoDayTournamentEndsInTheResetWithTheLastBulletins) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\r\nLENGTH 2\r\n");

  maintain(dir);  // day 1
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x01\x00", 2));
  joinLocally(dir, "Jane Caller", "Ace");
  maintain(dir);  // day 2: the last day of the tournament
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x02\x00", 2));
  joinLocally(dir, "John Caller", "Bee");
  ASSERT_EQ(dir.read("PLAYER.DAT").size(), 2u * 253);

  {
    DoorProcess bulletins(DoorProcess::Channel::Socket, dir.path, {"BULLETINS"});
    EXPECT_EQ(bulletins.wait(), 0);
  }
  for (const char* made : {"TOP15PLY.ASC", "TOP15PLY.ANS", "TOP15BBS.ASC", "TOP15BBS.ANS", "TOP15.HTM"}) {
    EXPECT_TRUE(dir.exists(made)) << made;
  }
  EXPECT_NE(dir.read("TOP15PLY.ASC").find("Bee"), std::string::npos);
  const std::string currentSet = dir.read("TOP15PLY.ASC");

  maintain(dir);  // day 3 is past the length: the reset
  EXPECT_FALSE(dir.exists("PLAYER.DAT"));
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x00\x00", 2));
  const std::string last = dir.read("LST15PLY.ASC");
  EXPECT_NE(last.find("Top 15 Players of the Last"), std::string::npos);
  EXPECT_NE(last.find("Ace"), std::string::npos);
  EXPECT_NE(last.find("Bee"), std::string::npos);
  EXPECT_NE(last.find("Test BBS"), std::string::npos);
  for (const char* made : {"LST15PLY.ANS", "LST15BBS.ASC", "LST15BBS.ANS"}) EXPECT_TRUE(dir.exists(made)) << made;
  EXPECT_EQ(dir.read("TOP15PLY.ASC"), currentSet) << "the current set stays until the next BULLETINS run";
  const std::string log = dir.read("ZAB1.LOG");
  EXPECT_NE(log.find("Tournament end, game automatically reset."), std::string::npos);
  EXPECT_EQ(log.find("INCOMPLETE"), std::string::npos);

  // The new tournament starts empty: the next caller is record 0 again.
  joinLocally(dir, "Jane Caller", "Ace");
  EXPECT_EQ(dir.read("PLAYER.DAT").size(), 253u);
}
