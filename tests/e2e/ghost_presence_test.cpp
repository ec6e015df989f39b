// Presence files that die with their session. A caller's session killed outright (SIGKILL runs no
// exit routine, as with a power cut or a crashed BBS) leaves ONLINE.<node> behind; no live session
// holds it any more, so the next MAINTAIN or the next caller's start on any node removes it. A
// live session's file stays through both, and readers outside the door read its 36 bytes all the
// while.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"

namespace {

const E2ePlayer kAnn{"Ann", "Ann Caller", 0, 700, 0, 1};
const E2ePlayer kBob{"Bob", "Bob Caller", 0, 500, 1, 1};

// What a caller's presence file holds: the first 36 bytes of their record.
std::string presenceOf(const E2ePlayer& p) { return playerImage(p).substr(0, 36); }

// Ann's record on node 1, Bob's on node 2.
void prepareTwoNodes(DoorDir& dir) {
  prepareDoorDir(dir, "SystemName Test BBS\nMaxGames -1\n", 1);
  dir.write("PLAYER.DAT", playerImage(kAnn) + playerImage(kBob));
  writeNodeDropFile(dir, 1, kAnn.userName);
  writeNodeDropFile(dir, 2, kBob.userName);
}

// A reader as a BBS's who's-online list may be: it takes a read lock of its own before reading.
std::string readUnderReadLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return "(cannot open)";
  struct flock request {};
  request.l_type = F_RDLCK;
  request.l_whence = SEEK_SET;
  std::string bytes(64, '\0');
  const ssize_t n = ::fcntl(fd, F_SETLK, &request) == 0 ? ::read(fd, bytes.data(), bytes.size()) : -1;
  ::close(fd);
  return n < 0 ? "(locked out)" : bytes.substr(0, static_cast<std::size_t>(n));
}

void runMaintain(const DoorDir& dir) {
  DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
  EXPECT_EQ(maintain.wait(), 0) << maintain.output();
}

}  // namespace

TEST(GhostPresence, AKilledSessionsFileGoesAtTheNextMaintainOrCallersStart) {
  for (bool byMaintain : {true, false}) {
    SCOPED_TRACE(byMaintain ? "MAINTAIN" : "a caller on node 2");
    DoorDir dir;
    prepareTwoNodes(dir);
    {
      auto ann = callNode(dir, 1);
      ASSERT_TRUE(ann->waitFor("Which: ")) << ann->output();
      ann->signal(SIGKILL);
      ann->wait();
    }
    ASSERT_EQ(dir.read("ONLINE.1"), presenceOf(kAnn)) << "the killed session left its file";

    if (byMaintain) {
      runMaintain(dir);
    } else {
      auto bob = callNode(dir, 2);
      ASSERT_TRUE(bob->waitFor("Which: ")) << bob->output();
      EXPECT_FALSE(dir.exists("ONLINE.1")) << "gone while Bob is still in the door";
      EXPECT_EQ(dir.read("ONLINE.2"), presenceOf(kBob));
      bob->hangUp();
      EXPECT_EQ(bob->wait(), 0);
    }
    EXPECT_FALSE(dir.exists("ONLINE.1"));
    const std::string log = dir.read(byMaintain ? "ZAB1.LOG" : "ZAB2.LOG");
    EXPECT_NE(log.find("Removed ONLINE.1: its session ended without leaving the door"), std::string::npos) << log;
  }
}

TEST(GhostPresence, ALiveSessionsFileStaysThroughAnotherCallAndAMaintain) {
  DoorDir dir;
  prepareTwoNodes(dir);
  auto ann = callNode(dir, 1);
  ASSERT_TRUE(ann->waitFor("Which: ")) << ann->output();
  auto bob = callNode(dir, 2);
  ASSERT_TRUE(bob->waitFor("Which: ")) << bob->output();
  EXPECT_EQ(dir.read("ONLINE.1"), presenceOf(kAnn));
  runMaintain(dir);

  for (int node : {1, 2}) {
    SCOPED_TRACE(node);
    const std::string name = "ONLINE." + std::to_string(node);
    const std::string expected = presenceOf(node == 1 ? kAnn : kBob);
    EXPECT_EQ(dir.read(name), expected);
    EXPECT_EQ(readUnderReadLock(dir.path + name), expected);
  }
  EXPECT_EQ(dir.read("ZAB1.LOG").find("Removed ONLINE."), std::string::npos);

  // The sessions' own exits still remove their files.
  ann->hangUp();
  EXPECT_EQ(ann->wait(), 0);
  EXPECT_FALSE(dir.exists("ONLINE.1"));
  EXPECT_TRUE(dir.exists("ONLINE.2"));
  bob->hangUp();
  EXPECT_EQ(bob->wait(), 0);
  EXPECT_FALSE(dir.exists("ONLINE.2"));
}
