// Starting and ending a run: od_init from the drop file and configuration, refused starts,
// od_exit and its callback, the call's time limits, and the log.
#include <gtest/gtest.h>

#include <fcntl.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "doorkit/session/log.h"
#include "doorkit/session.h"
#include "platform/channel.h"
#include "platform/paths.h"
#include "support/door_harness.h"
#include "doorkit/screen/frame.h"

namespace {

const char* kDoor32 = "0\n0\n38400\nSynchronet 3.19\n12\nRobert Smith\nBob\n90\n42\n1\n3\n";

}  // namespace

TEST(Session, InitReadsConfigurationThenDropFile) {
  DoorHarness door;
  door.writeFile("ZAB_KS.CFG", "SystemName Night Owl BBS\nSysopName Jane\nLength 30\nMaxGames 5\n");
  door.writeFile("door32.sys", kDoor32);
  od::od_control.node = 0;
  od::od_control.configFile = "ZAB_KS.CFG";
  std::vector<std::string> keywords;
  od::od_control.configCallback = [&](const std::string& k, const std::string&) { keywords.push_back(k); };
  od::_od_printf("old screen");

  EXPECT_EQ(door.run([] { od::od_init(); }), -1);
  EXPECT_EQ(od::od_control.userName, "Bob");
  EXPECT_EQ(od::od_control.userRealName, "Robert Smith");
  EXPECT_EQ(od::od_control.systemName, "Night Owl BBS");  // DOOR32 names the software, not the board
  EXPECT_EQ(od::od_control.sysopName, "Jane");
  EXPECT_EQ(od::od_control.node, 3);
  EXPECT_EQ(od::od_control.timeLeftMinutes, 42);
  EXPECT_TRUE(od::od_control.ansi);
  EXPECT_EQ(keywords, (std::vector<std::string>{"Length", "MaxGames"}));
  EXPECT_EQ(door.row(1), "");  // the caller's screen was cleared
}

TEST(Session, NodeFromTheCommandLineWinsAndDorinfoGivesBbsName) {
  DoorHarness door;
  door.writeFile("DORINFO2.DEF", "Owl BBS\nJane\nDoe\nCOM0\n2400\n0\nMary\nJones\nTown\n1\n50\n20\n");
  door.writeFile("ZAB_KS.CFG", "SystemName From Config\n");
  od::od_control.configFile = "ZAB_KS.CFG";
  od::od_parse_cmd_line({"-N", "2", "MAINTAIN"});
  door.run([] { od::od_init(); });
  EXPECT_EQ(od::od_control.node, 2);
  EXPECT_EQ(od::od_control.systemName, "Owl BBS");
  EXPECT_EQ(od::od_control.userName, "Mary Jones");
}

TEST(Session, RefusedStartEndsWithLevelOneWithoutTheCallback) {
  struct Case {
    const char* name;
    std::string dropFile;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"no drop file", "", {}, "no drop file"},
      {"drop file without a caller", "2\n5\n38400\nBBS\n1\n\n\n", {}, "names no caller"},
      {"-H handle that is no socket", kDoor32, {"-H", "HANDLE"}, "not a socket"},
      {"-E naming no encoding", kDoor32, {"-E", "KOI8"}, "-E \"KOI8\" names no encoding (Auto, CP437 or UTF8)"},
      {"DOOR32.SYS handle that is no socket", "2\nHANDLE\n38400\nBBS\n1\nAnn\nAnn\n100\n30\n1\n1\n", {}, "not a socket"},
  };
  for (Case& c : cases) {
    // POSIX reads such a drop file as standard I/O (NonSocketDropHandleOnPosixIsStandardIo).
    if (platform::kNonSocketDropHandleMeansStdio && c.dropFile.rfind("2\nHANDLE", 0) == 0) continue;
    DoorHarness door;
    bool callbackRan = false;
    od::od_control.beforeExit = [&] { callbackRan = true; };
    od::od_control.progName = "Kestrova v1.30";
    int plainFile = ::open(door.path("ZAB1.LOG").c_str(), O_CREAT | O_RDWR, 0644);
    for (std::string& arg : c.args)
      if (arg == "HANDLE") arg = std::to_string(plainFile);
    if (const std::size_t at = c.dropFile.find("HANDLE"); at != std::string::npos)
      c.dropFile.replace(at, 6, std::to_string(plainFile));
    if (!c.dropFile.empty()) door.writeFile("DOOR32.SYS", c.dropFile);
    od::od_parse_cmd_line(c.args);
    testing::internal::CaptureStderr();
    int level = door.run([] { od::od_init(); });
    std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(level, 1) << c.name;
    EXPECT_FALSE(callbackRan) << c.name;
    EXPECT_NE(console.find(c.says), std::string::npos) << c.name << ": " << console;
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << c.name;
    EXPECT_NE(door.readFile("ZAB1.LOG").find(c.says), std::string::npos) << c.name;
    EXPECT_FALSE(platform::fileExists(door.path("PLAYER.DAT")));
    ::close(plainFile);
  }
}

#ifndef _WIN32
// POSIX only (a Unix socket pair; the WinSock side is WindowsSocket): tests/windows/posix_only_tests.cmake.
TEST(Session, SocketHandleFromTheDropFileIsTheCallersLine) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  {
    int handle = pair[0];
    DoorHarness door;
    od::kit::setTerminal(nullptr);
    door.writeFile("DOOR32.SYS", "2\n" + std::to_string(handle) + "\n38400\nBBS\n1\nAnn\nAnn\n100\n30\n1\n1\n");
    EXPECT_EQ(door.run([] { od::od_init(); }), -1);
    EXPECT_NE(od::kit::currentTerminal(), nullptr);
    od::kit::resetSession();
  }
  char sent[16] = {};
  ASSERT_GT(::recv(pair[1], sent, sizeof sent, MSG_DONTWAIT), 0);  // the screen clear reached the socket
  ::close(pair[0]);
  ::close(pair[1]);
}
#endif

// On POSIX a DOOR32.SYS handle that is no socket means the BBS uses standard I/O after all (as
// Linux BBS packages set to standard I/O write it); on Windows it is refused (the table above).
TEST(Session, NonSocketDropHandleOnPosixIsStandardIo) {
  if (!platform::kNonSocketDropHandleMeansStdio) GTEST_SKIP() << "refused on this system";
  DoorHarness door;
  const int plainFile = ::open(door.path("ZAB1.LOG").c_str(), O_CREAT | O_RDWR, 0644);
  door.writeFile("DOOR32.SYS", "2\n" + std::to_string(plainFile) + "\n38400\nBBS\n1\nAnn\nAnn\n100\n30\n1\n1\n");
  od::kit::setTerminal(nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(door.run([] {
    od::od_init();
    od::kit::flushFrame();  // the first reply, as the first wait for the caller sends it
  }),
            -1);
  const std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(od::kit::currentTerminal(), nullptr);
  EXPECT_NE(shown.find("\x1b[2J"), std::string::npos) << "the screen clear went to standard output";
  od::kit::resetSession();
  ::close(plainFile);
}

TEST(Session, HelpOptionPrintsTheListAndEndsWithZero) {
  DoorHarness door;
  testing::internal::CaptureStdout();
  int level = door.run([] { od::od_parse_cmd_line({"/?"}); });
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(level, 0);
  EXPECT_NE(out.find("-N n"), std::string::npos);
  // The example path is the build's own system's.
  EXPECT_NE(out.find(platform::kPathSeparator == '\\' ? "-DC:\\BBS\\NODE1" : "-D/bbs/node1"), std::string::npos) << out;
}

TEST(Session, ExitRunsTheCallbackOnceEvenWhenItExitsAgain) {
  DoorHarness door;
  int calls = 0;
  od::od_control.beforeExit = [&] {
    ++calls;
    od::od_exit(3, false);  // a failure inside the exit routine ends the run from there
  };
  EXPECT_EQ(door.run([] { od::od_exit(0, false); }), 3);
  EXPECT_EQ(door.run([] { od::od_exit(0, false); }), 0);
  EXPECT_EQ(calls, 1);
}

#ifndef _WIN32
// POSIX only (fork(): the exit code of a real exit): tests/windows/posix_only_tests.cmake.
TEST(Session, ExitCodeOfARealExit) {
  for (int level : {0, 1, -1}) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      od::kit::resetSession();
      od::kit::setExitThrows(false);
      od::od_exit(level, false);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), level & 0xFF) << level;
  }
}
#endif

TEST(Session, ClearOnExitAndHangUpDuringTheExit) {
  DoorHarness door;
  od::od_control.clearOnExit = true;
  int keyInCallback = -1;
  od::od_control.beforeExit = [&] { keyInCallback = od::od_get_key(true); };
  od::_od_printf("goodbye");
  door.keys("");
  EXPECT_EQ(door.run([] { od::od_get_key(true); }), 0);  // hang-up
  EXPECT_EQ(keyInCallback, 0);  // a dead line during the exit gives no key and does not hang
  EXPECT_EQ(door.row(1), "goodbye");  // no clearing on a line that is gone

  DoorHarness second;
  od::od_control.clearOnExit = true;
  od::_od_printf("goodbye");
  EXPECT_EQ(second.run([] { od::od_exit(0, false); }), 0);
  EXPECT_EQ(second.row(1), "");
}

TEST(Session, HangUpNoticedAtTheNextCall) {
  DoorHarness door;
  bool saved = false;
  od::od_control.beforeExit = [&] { saved = true; };
  int level = door.run([] {
    od::kit::noteCarrierLost();  // as SIGHUP does
    od::od_sleep(500);
    ADD_FAILURE() << "od_sleep went on after the hang-up";
  });
  EXPECT_EQ(level, 0);
  EXPECT_TRUE(saved);
}

TEST(Session, InactivityAndTimeLeftEndTheCall) {
  struct Case {
    const char* name;
    int inactivitySeconds;
    int timeLeftMinutes;
    bool polling;
    std::int64_t endsAtMs;
    const char* notice;
  } cases[] = {
      {"idle while waiting", 120, 60, false, 120000, "No key was pressed"},
      {"idle while polling with short sleeps", 120, 60, true, 120000, "No key was pressed"},
      {"time used up", 0, 3, false, 180000, "Your time is up"},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    door.terminal().setHangUpWhenEmpty(false);
    od::od_control.inactivitySeconds = c.inactivitySeconds;
    od::od_control.timeLeftMinutes = c.timeLeftMinutes;
    bool saved = false;
    od::od_control.beforeExit = [&] { saved = true; };
    int level = door.run([&] {
      if (c.polling) {
        while (od::od_get_key(false) == 0) od::od_sleep(50);
      } else {
        od::od_get_key(true);
      }
    });
    EXPECT_EQ(level, 0) << c.name;
    EXPECT_TRUE(saved) << c.name;
    EXPECT_GE(door.clock().milliseconds, c.endsAtMs) << c.name;
    EXPECT_LT(door.clock().milliseconds, c.endsAtMs + 1100) << c.name;
    EXPECT_NE(door.screenText().find(c.notice), std::string::npos) << c.name;
  }
}

TEST(Session, KeysResetTheIdleTimeAndTheConsoleHasNoLimits) {
  DoorHarness door;
  door.terminal().setHangUpWhenEmpty(false);
  od::od_control.inactivitySeconds = 60;
  door.keys("a");
  door.clock().advance(50000);
  int level = door.run([&] {
    EXPECT_EQ(od::od_get_key(true), 'a');
    od::od_get_key(true);
  });
  EXPECT_EQ(level, 0);
  EXPECT_GE(door.clock().milliseconds, 110000);  // 60 s counted from the key, not the start

  DoorHarness console;
  od::od_control.forceLocal = true;
  od::od_control.inactivitySeconds = 1;
  od::od_control.timeLeftMinutes = 1;
  console.clock().advance(10 * 60 * 1000);
  console.keys("k");
  EXPECT_EQ(console.run([] { EXPECT_EQ(od::od_get_key(true), 'k'); }), -1);
}

TEST(Log, LineFormatAndAppending) {
  std::tm when{};
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  when.tm_mday = 3;
  when.tm_mon = 1;
  when.tm_year = 126;
  EXPECT_EQ(od::kit::formatLogLine(when, "Running Maintenance\n"), "> 09:05:07 03-Feb-26 Running Maintenance\r\n");

  DoorHarness door;
  od::od_log_write("first\n");
  od::od_log_write("second");
  std::string log = door.readFile("ZAB1.LOG");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
  EXPECT_NE(log.find(" first\r\n>"), std::string::npos);

  od::od_control.loggingDisabled = true;
  od::od_log_write("third");
  EXPECT_EQ(door.readFile("ZAB1.LOG"), log);
}
