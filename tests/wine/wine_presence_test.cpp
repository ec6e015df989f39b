// Presence files on Windows: ZAB_KS32.EXE under Wine holds its ONLINE.<node> with a handle that
// does not share deleting. A presence file nobody holds (Windows closes every handle of a process
// it ends, however it ends) goes at the next caller's start and at MAINTAIN; the live session's
// file stays through MAINTAIN and can be read meanwhile.
//
// Run by scripts/run-tests.sh after the Windows build, with KESTROVA_WINDOWS_BUILD naming it and
// WINEPREFIX a prefix of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"

namespace {

bool stepSlowly(DoorProcess& door, const std::string& keys, const std::string& expected) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected, std::chrono::seconds(30));
}

}  // namespace

TEST(WinePresence, GhostsGoAtACallersStartAndAtMaintainWhileTheLiveSessionsFileStays) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir dir;
  prepareDoorDir(dir, "SystemName Test BBS\r\nMaxGames -1\r\n", 1);
  const std::string ann = playerImage({"Ann", "Ann Caller", 0, 700, 0, 1});
  dir.write("PLAYER.DAT", ann);
  const std::string ghost(36, 'x');
  dir.write("ONLINE.2", ghost);

  DoorProcess session(DoorProcess::Channel::WineLocal, dir.path, {"-L", "-N", "1"});
  // Wine's first start in a new prefix takes a while.
  ASSERT_TRUE(session.waitFor("Please enter your name: ", std::chrono::seconds(120))) << session.output();
  ASSERT_TRUE(stepSlowly(session, "Ann Caller\r", "Which:")) << session.output();
  EXPECT_FALSE(dir.exists("ONLINE.2")) << "the caller's start removes the ghost";
  EXPECT_EQ(dir.read("ONLINE.1"), ann.substr(0, 36));

  dir.write("ONLINE.2", ghost);
  {
    DoorProcess maintain(DoorProcess::Channel::WineLocal, dir.path, {"MAINTAIN"});
    maintain.waitFor("\x01never", std::chrono::seconds(120));
    EXPECT_EQ(maintain.wait(std::chrono::seconds(120)), 0) << maintain.output();
  }
  EXPECT_FALSE(dir.exists("ONLINE.2"));
  EXPECT_EQ(dir.read("ONLINE.1"), ann.substr(0, 36)) << "the live session's file stays";

  ASSERT_TRUE(stepSlowly(session, "Q", "Press any key")) << session.output();
  session.send(" ");
  EXPECT_EQ(session.wait(std::chrono::seconds(60)), 0);
  EXPECT_FALSE(dir.exists("ONLINE.1")) << "the session's own exit removes its file";
}
