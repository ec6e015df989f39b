// The two builds on one door directory. ZAB_KS32.EXE under Wine, in local mode at its console,
// takes a new player through enrolment, deals a game and saves it; the door's code on a WinSock
// socket named in DOOR32.SYS (tests/wine/door_on_socket.cpp) has the caller hang up in mid-game.
// Each time the Linux build then reads the PLAYER.DAT that the Windows build wrote and continues
// that very game.
//
// Wine 8 does not let a child process use a WinSock handle it inherited (getsockopt and send
// fail with WSAENOTSOCK, while ReadFile and WriteFile work), so under Wine the socket is made in
// the door's own process rather than handed over by a BBS.
//
// Run by scripts/run-tests.sh after the Windows build, with KESTROVA_WINDOWS_BUILD naming it and
// WINEPREFIX a prefix of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "players/player_record.h"
#include "support/player_bytes.h"

namespace {

PlayerRecord storedPlayer(const DoorDir& dir) {
  std::string stored = dir.read("PLAYER.DAT");
  if (stored.size() < kPlayerRecordSize) return emptyPlayerRecord();
  return decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(stored.data()));
}

bool step(DoorProcess& door, const std::string& keys, const std::string& expected) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected, std::chrono::seconds(30));
}

// A new caller at the Windows console enrolled as Solver, up to the first move of a new game.
void enrolAndDeal(DoorProcess& windows) {
  // Wine's first start in a new prefix takes a while.
  ASSERT_TRUE(windows.waitFor("Please enter your name: ", std::chrono::seconds(120))) << windows.output();
  ASSERT_TRUE(step(windows, "Sol Ver\r", "Would you like to join the Tournament")) << windows.output();
  ASSERT_TRUE(step(windows, "Y", "Please enter the handle you want to use")) << windows.output();
  ASSERT_TRUE(step(windows, "Solver\r", "Would you like to read the instructions")) << windows.output();
  ASSERT_TRUE(step(windows, "N", "Which:")) << windows.output();
  ASSERT_TRUE(step(windows, "P", "Do you need instructions")) << windows.output();
  ASSERT_TRUE(step(windows, "N", "Move:")) << windows.output();
}

std::string board(const PlayerRecord& r) { return std::string(reinterpret_cast<const char*>(&r.board), sizeof r.board); }

}  // namespace

TEST(WineGame, AGameSavedByTheWindowsDoorIsContinuedByTheLinuxDoor) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\r\nMaxGames -1\r\n");

  PlayerRecord saved;
  {
    DoorProcess windows(DoorProcess::Channel::WineLocal, dir.path, {"-L", "-N", "1"});
    enrolAndDeal(windows);
    if (HasFatalFailure()) return;
    // The first call of the day ran the maintenance, which holds the date file while it works
    // and writes the date through that very descriptor.
    EXPECT_EQ(windows.output().find("ERROR CREATING"), std::string::npos) << windows.output();
    ASSERT_TRUE(step(windows, "Q", "o back to the game")) << windows.output();
    ASSERT_TRUE(step(windows, "S", "Come back when you want to continue.")) << windows.output();
    ASSERT_TRUE(step(windows, " ", "Which:")) << windows.output();
    ASSERT_TRUE(step(windows, "Q", "Press any key")) << windows.output();
    windows.send(" ");
    EXPECT_EQ(windows.wait(std::chrono::seconds(60)), 0);
    saved = storedPlayer(dir);
    ASSERT_EQ(saved.savedGame, 1);
    ASSERT_EQ(saved.gamesPlayed, 1);
    ASSERT_STREQ(saved.handle, "Solver");
    EXPECT_EQ(dir.read("ZAB_KS_D.DAT").size(), 10u);
  }

  // The same caller on the Linux build: the saved game is offered and goes on from that board.
  DoorProcess linux(DoorProcess::Channel::Pty, dir.path, {"-L", "-N", "1"});
  ASSERT_TRUE(linux.waitFor("Please enter your name: ")) << linux.output();
  ASSERT_TRUE(step(linux, "Sol Ver\r", "Which:")) << linux.output();
  ASSERT_TRUE(step(linux, "P", "Do you need instructions")) << linux.output();
  ASSERT_TRUE(step(linux, "N", "continue your saved game")) << linux.output();
  ASSERT_TRUE(step(linux, "Y", "Move:")) << linux.output();
  ASSERT_TRUE(step(linux, "Q", "o back to the game")) << linux.output();
  ASSERT_TRUE(step(linux, "S", "Come back when you want to continue.")) << linux.output();
  ASSERT_TRUE(step(linux, " ", "Which:")) << linux.output();
  ASSERT_TRUE(step(linux, "Q", "Press any key")) << linux.output();
  linux.send(" ");
  EXPECT_EQ(linux.wait(), 0);
  const PlayerRecord again = storedPlayer(dir);
  EXPECT_EQ(board(again), board(saved));
  EXPECT_EQ(again.savedGame, 1);
  EXPECT_EQ(again.gamesPlayed, 1);
  EXPECT_STREQ(again.handle, "Solver");
}

// Over a WinSock socket from DOOR32.SYS: the caller hangs up in mid-game, the Windows side
// notices the closed socket and saves; the Linux door continues the game on its own socket.
TEST(WineGame, OverASocketAHangUpInMidGameSavesWhatTheLinuxDoorContinues) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\r\nMaxGames -1\r\n");
  // The player as the Linux build writes the record.
  dir.write("PLAYER.DAT", onePlayerFile("Solver", "Sol Ver"));
  const std::string dropFile = "\r\n38400\r\nSome BBS 1.0\r\n1\r\nSol Ver\r\nSol Ver\r\n100\r\n60\r\n1\r\n1\r\n";

  dir.write("DOOR32.SYS", "2\r\n{socket}" + dropFile);
  PlayerRecord saved;
  {
    DoorProcess windows(DoorProcess::Channel::WineSocket, dir.path, {"-D", "DOOR32.SYS", "-N", "1"});
    ASSERT_TRUE(windows.waitFor("Which:", std::chrono::seconds(120))) << windows.output();
    ASSERT_TRUE(step(windows, "P", "Do you need instructions")) << windows.output();
    ASSERT_TRUE(step(windows, "N", "Move:")) << windows.output();
    windows.hangUp();
    EXPECT_NE(windows.wait(std::chrono::seconds(60)), -1) << "the hang-up was not noticed";
    saved = storedPlayer(dir);
    ASSERT_EQ(saved.savedGame, 1);
    ASSERT_EQ(saved.gamesPlayed, 1);
  }

  dir.write("DOOR32.SYS", "2\r\n" + std::to_string(kChildSocketFd) + dropFile);
  DoorProcess linux(DoorProcess::Channel::Socket, dir.path, {"-D", dir.path + "DOOR32.SYS", "-N", "1"});
  ASSERT_TRUE(linux.waitFor("Which:")) << linux.output();
  ASSERT_TRUE(step(linux, "P", "Do you need instructions")) << linux.output();
  ASSERT_TRUE(step(linux, "N", "continue your saved game")) << linux.output();
  ASSERT_TRUE(step(linux, "Y", "Move:")) << linux.output();
  linux.hangUp();
  linux.wait();
  const PlayerRecord again = storedPlayer(dir);
  EXPECT_EQ(board(again), board(saved));
  EXPECT_EQ(again.gamesPlayed, 1);
  EXPECT_STREQ(again.handle, "Solver");
}

// At a console that cannot interpret ANSI sequences and where even the console functions fail
// (the test's console is made to refuse both) the door says so and goes on in plain text, and
// the message editor is ended with ESC, which Wine's console gives with the character 0: the
// message reaches its addressee's file. (Wine's console on a pseudo-terminal gives no event at
// all for Ctrl-Z; its conversion is tested on the key event, tests/windows/console_keys_test.cpp.)
TEST(WineGame, AtAConsoleWithoutAnsiAMessageIsWrittenAndSavedWithEsc) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\r\nMaxGames -1\r\n");
  dir.write("PLAYER.DAT", playerImage({"Sol", "Sol Ver", 0, 0, 0}) + playerImage({"Bob", "Bob Brown", 0, 0, 1}));
  DoorProcess windows(DoorProcess::Channel::WineLocal, dir.path, {"-L", "-N", "1"}, {"KESTROVA_CONSOLE_WITHOUT_ANSI=plain"});
  ASSERT_TRUE(windows.waitFor("Please enter your name: ", std::chrono::seconds(120))) << windows.output();
  ASSERT_TRUE(step(windows, "Sol Ver\r", "Which:")) << windows.output();
  ASSERT_TRUE(step(windows, "S", "or q)uit")) << windows.output();
  ASSERT_TRUE(step(windows, "N", "send mail to:")) << windows.output();
  ASSERT_TRUE(step(windows, "Bob\r", "Do you mean Bob")) << windows.output();
  ASSERT_TRUE(step(windows, "Y", " 1:")) << windows.output();  // the line editor of plain text
  ASSERT_TRUE(step(windows, "Hello Bob\r", " 2:")) << windows.output();
  // Back at the menu, the message is stored.
  ASSERT_TRUE(step(windows, "\x1b", "Which:")) << windows.output();
  EXPECT_NE(dir.read("1.MSG").find("Hello Bob"), std::string::npos);
  EXPECT_NE(dir.read("ZAB1.LOG").find("plain text only"), std::string::npos) << dir.read("ZAB1.LOG");
}

// At a console without ANSI processing (Windows before 10; the test's console is made to refuse
// it) the door draws through the console functions and says so in the log: a new player is
// enrolled and a game dealt on the drawn board.
TEST(WineGame, AtAConsoleWithoutAnsiTheDoorDrawsThroughTheConsoleFunctions) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\r\nMaxGames -1\r\n");
  DoorProcess windows(DoorProcess::Channel::WineLocal, dir.path, {"-L", "-N", "1"}, {"KESTROVA_CONSOLE_WITHOUT_ANSI=1"});
  enrolAndDeal(windows);
  if (HasFatalFailure()) return;
  EXPECT_NE(dir.read("ZAB1.LOG").find("through the console functions"), std::string::npos) << dir.read("ZAB1.LOG");
}
