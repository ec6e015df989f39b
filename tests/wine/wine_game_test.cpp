// The two builds on one door directory: ZAB_KS32.EXE under Wine serves a caller over a WinSock
// socket from DOOR32.SYS, the caller starts a game and saves it; then the Linux build reads the
// PLAYER.DAT that the Windows build wrote and continues that very game.
//
// Run by scripts/run-tests.sh after the Windows build, with KESTROVA_WINDOWS_BUILD naming it and
// WINEPREFIX a prefix of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "players/player_record.h"

namespace {

PlayerRecord storedPlayer(const DoorDir& dir) {
  std::string stored = dir.read("PLAYER.DAT");
  if (stored.size() < kPlayerRecordSize) return emptyPlayerRecord();
  return decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(stored.data()));
}

bool step(DoorProcess& door, const std::string& keys, const std::string& expected,
          std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected, timeout);
}

std::string dropFile(const std::string& socket) {
  return "2\r\n" + socket + "\r\n38400\r\nSome BBS 1.0\r\n1\r\nSol Ver\r\nSol Ver\r\n100\r\n60\r\n1\r\n1\r\n";
}

}  // namespace

TEST(WineGame, AGameSavedByTheWindowsDoorIsContinuedByTheLinuxDoor) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\r\nMaxGames -1\r\n");
  // The player as the Linux build writes the record; the Windows build reads it first.
  PlayerRecord player = emptyPlayerRecord();
  setRecordString(player.handle, sizeof player.handle, "Solver");
  setRecordString(player.userName, sizeof player.userName, "Sol Ver");
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(player, bytes);
  dir.write("PLAYER.DAT", std::string(reinterpret_cast<char*>(bytes), kPlayerRecordSize));

  // The caller under Windows: a deal, and the game left saved.
  dir.write("DOOR32.SYS", dropFile("{socket}"));
  PlayerRecord saved;
  {
    DoorProcess windows(DoorProcess::Channel::WineSocket, dir.path, {"-D", "DOOR32.SYS", "-N", "1"});
    ASSERT_TRUE(windows.waitFor("Which: ", std::chrono::seconds(90))) << windows.output() << " exit " << windows.wait();
    ASSERT_TRUE(step(windows, "P", "Do you need instructions")) << windows.output();
    ASSERT_TRUE(step(windows, "N", "Move:")) << windows.output();
    ASSERT_TRUE(step(windows, "Q", "o back to the game")) << windows.output();
    ASSERT_TRUE(step(windows, "S", "Come back when you want to continue.")) << windows.output();
    ASSERT_TRUE(step(windows, " ", "Which: ")) << windows.output();
    ASSERT_TRUE(step(windows, "Q", "Press any key")) << windows.output();
    windows.send(" ");
    EXPECT_EQ(windows.wait(std::chrono::seconds(60)), 0);
    saved = storedPlayer(dir);
    ASSERT_EQ(saved.savedGame, 1);
    ASSERT_EQ(saved.gamesPlayed, 1);
  }

  // The same caller on the Linux build: the saved game is offered and goes on from that board.
  dir.write("DOOR32.SYS", dropFile(std::to_string(kChildSocketFd)));
  DoorProcess linux(DoorProcess::Channel::Socket, dir.path, {"-D", dir.path + "DOOR32.SYS", "-N", "1"});
  ASSERT_TRUE(linux.waitFor("Which: ")) << linux.output();
  ASSERT_TRUE(step(linux, "P", "Do you need instructions")) << linux.output();
  ASSERT_TRUE(step(linux, "N", "continue your saved game")) << linux.output();
  ASSERT_TRUE(step(linux, "Y", "Move:")) << linux.output();
  linux.hangUp();
  linux.wait();
  const PlayerRecord again = storedPlayer(dir);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&again.board), sizeof again.board),
            std::string(reinterpret_cast<const char*>(&saved.board), sizeof saved.board));
  EXPECT_EQ(again.gamesPlayed, 1);
  EXPECT_STREQ(again.handle, saved.handle);
}
