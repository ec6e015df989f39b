// The README's first experience, in a real terminal: the door in local mode inside tmux (80x25),
// a new caller joins, reads the instructions, opens the information screens and quits; started
// again, the same name is recognised. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "e2e/door_dir.h"

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// One tmux server of its own for each door, one window of 80x25 running the door. Every server
// gets a socket name no other server of this or another test process uses, so a new server never
// meets one that is still shutting down under the same name. No configuration file is read.
class TmuxDoor {
 public:
  explicit TmuxDoor(const std::string& dir)
      : socket_("kestrova-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serversStarted_)) {
    run(tmux() + " new-session -d -s door -x 80 -y 25 -c '" + dir + "' './ZAB_KS -L -N 1; echo DOOR-ENDED; sleep 30'");
  }
  ~TmuxDoor() { run(tmux() + " kill-server 2>/dev/null"); }

  std::string screen() { return run(tmux() + " capture-pane -p -t door"); }
  // Waits until the text is on the screen.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Types the keys (literally; "Enter" as a key name when asked).
  void type(const std::string& keys, bool enter = false) {
    if (!keys.empty()) run(tmux() + " send-keys -t door -l '" + keys + "'");
    if (enter) run(tmux() + " send-keys -t door Enter");
  }

 private:
  std::string tmux() const { return "tmux -f /dev/null -L " + socket_; }
  static inline int serversStarted_ = 0;
  std::string socket_;
};

bool haveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

}  // namespace

TEST(LocalInTmux, JoinReadTheInformationScreensQuitAndComeBack) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  DoorDir dir;
  namespace fs = std::filesystem;
  fs::copy_file(KESTROVA_BINARY, dir.path + "ZAB_KS");
  for (const char* lib : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    fs::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + lib, dir.path + lib);
  fs::copy_file(std::string(KESTROVA_SOURCE_DIR) + "/docs/ZAB_KS.CFG", dir.path + "ZAB_KS.CFG");

  {
    TmuxDoor door(dir.path);
    ASSERT_TRUE(door.waitFor("Please enter your name:")) << door.screen();
    door.type("Jane Caller", true);
    ASSERT_TRUE(door.waitFor("Would you like to join the Tournament")) << door.screen();
    door.type("Y");
    ASSERT_TRUE(door.waitFor("Please enter the handle you want to use:")) << door.screen();
    door.type("Jane", true);
    ASSERT_TRUE(door.waitFor("Would you like to read the instructions")) << door.screen();
    door.type("Y");
    ASSERT_TRUE(door.waitFor("Press any key to continue")) << door.screen();
    EXPECT_NE(door.screen().find("Free Cell"), std::string::npos) << door.screen();
    door.type(" ");
    ASSERT_TRUE(door.waitFor("Which:")) << door.screen();
    EXPECT_NE(door.screen().find("P)lay the Game"), std::string::npos);

    door.type("I");
    ASSERT_TRUE(door.waitFor("R)ules of the Tournament")) << door.screen();
    door.type("R");
    ASSERT_TRUE(door.waitFor("Maximum Games/Day : 5")) << door.screen();
    EXPECT_NE(door.screen().find("Tournament Length : 30 days"), std::string::npos);
    door.type(" ");
    ASSERT_TRUE(door.waitFor("Which [Q]:")) << door.screen();
    door.type("I");
    ASSERT_TRUE(door.waitFor("Creation Team:")) << door.screen();
    door.type(" ");
    ASSERT_TRUE(door.waitFor("Which [Q]:")) << door.screen();
    door.type("Q");
    ASSERT_TRUE(door.waitFor("Which:")) << door.screen();
    door.type("Q");
    ASSERT_TRUE(door.waitFor("Press any key")) << door.screen();
    door.type(" ");
    ASSERT_TRUE(door.waitFor("DOOR-ENDED")) << door.screen();
  }
  ASSERT_TRUE(fs::exists(dir.path + "PLAYER.DAT"));
  EXPECT_FALSE(fs::exists(dir.path + "ONLINE.1"));

  TmuxDoor again(dir.path);
  ASSERT_TRUE(again.waitFor("Please enter your name:")) << again.screen();
  again.type("JANE CALLER", true);
  ASSERT_TRUE(again.waitFor("Which:")) << again.screen();
  EXPECT_EQ(again.screen().find("WELCOME!"), std::string::npos);
  EXPECT_EQ(fs::file_size(dir.path + "PLAYER.DAT"), 253u);
}
