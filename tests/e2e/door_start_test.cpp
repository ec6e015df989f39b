// The built program started as a BBS starts it, once on a pseudo-terminal (standard I/O, as most
// BBS packages run native doors) and once on an inherited socket named in DOOR32.SYS. A returning
// player reaches the main menu; the call is dropped there; the exit routine must still run: the
// presence file goes and the player's record is written back.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "players/player_record.h"

namespace {

void addReturningPlayer(const DoorDir& dir) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, "Ace");
  setRecordString(r.userName, sizeof r.userName, "Jane Caller");
  r.wealth = 77;
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(r, bytes);
  dir.write("PLAYER.DAT", std::string(reinterpret_cast<char*>(bytes), kPlayerRecordSize));
  dir.write("CURRENT.DAY", std::string("\x05\x00", 2));
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\nMaxGames 3\n");
}

std::string doorSys() {
  // The fields the door reads: 1 port, 4 node, 10 name, 15 security, 18 seconds and 19 minutes
  // left, 20 graphics, 21 rows.
  const char* lines[] = {"COM1:", "38400", "8", "1", "Y", "Y", "Y", "Y", "Springfield, IL", "Jane Caller",
                         "555-1212", "555-1213", "", "1", "100", "01/01/26", "3600", "3600", "60", "GR",
                         "25", "N"};
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// Door mode up to the main menu, then the caller's line goes dead (or the BBS signals the door).
void dropCallAtMainMenu(DoorProcess& door, const DoorDir& dir, int signal = 0) {
  ASSERT_TRUE(door.waitFor("Which: ")) << door.output();
  EXPECT_TRUE(dir.exists("ONLINE.1"));
  if (signal) door.signal(signal); else door.hangUp();
  EXPECT_EQ(door.wait(), 0);
  EXPECT_FALSE(dir.exists("ONLINE.1")) << "the exit routine did not run";
  std::string stored = dir.read("PLAYER.DAT");
  ASSERT_EQ(stored.size(), kPlayerRecordSize);
  PlayerRecord r = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(stored.data()));
  // No date file: the first run of the day ran the daily maintenance, which counted day 5 up.
  EXPECT_EQ(r.lastDay, 6);
  EXPECT_EQ(r.wealth, 77u);
}

}  // namespace

TEST(DoorStart, OnAPseudoTerminalWithDoorSys) {
  DoorDir dir;
  addReturningPlayer(dir);
  dir.write("DOOR.SYS", doorSys());
  DoorProcess door(DoorProcess::Channel::Pty, dir.path, {"-N", "1", "-D", dir.path + "DOOR.SYS"});
  dropCallAtMainMenu(door, dir);
}

TEST(DoorStart, OnASocketNamedInDoor32) {
  DoorDir dir;
  addReturningPlayer(dir);
  dir.write("door32.sys", "2\n" + std::to_string(kChildSocketFd) +
                              "\n38400\nSome BBS 1.0\n1\nJane Caller\nJane Caller\n100\n60\n1\n1\n");
  DoorProcess door(DoorProcess::Channel::Socket, dir.path, {"-D", dir.path, "-N", "1"});
  dropCallAtMainMenu(door, dir);
}

TEST(DoorStart, TerminatedByTheBbsTheExitRoutineStillRuns) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    DoorDir dir;
    addReturningPlayer(dir);
    dir.write("DOOR.SYS", doorSys());
    DoorProcess door(DoorProcess::Channel::Pty, dir.path, {"-N", "1", "-D", dir.path + "DOOR.SYS"});
    dropCallAtMainMenu(door, dir, signal);
  }
}
