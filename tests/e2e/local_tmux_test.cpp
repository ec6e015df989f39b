// The README's first experience, in a real terminal: the door in local mode inside tmux (80x25),
// a new caller joins, reads the instructions, opens the information screens and quits; started
// again, the same name is recognised. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/tmux_session.h"

namespace {

// The door in local mode in a tmux window of its own.
class TmuxDoor : public TmuxSession {
 public:
  explicit TmuxDoor(const std::string& dir) : TmuxSession(dir, "./ZAB_KS -L -N 1; echo DOOR-ENDED") {}
  // Types the keys as they are, then Enter when asked.
  void type(const std::string& keys, bool enter = false) const {
    TmuxSession::type(keys);
    if (enter) press("Enter");
  }
};

bool haveTmux() { return TmuxSession::available(); }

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
