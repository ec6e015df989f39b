// A sysop's own ANSI art as a caller's terminal shows it: reverse and concealed text, column and
// row moves, editing sequences, the scrolling region, ESC 7/8 and ESC c. Shown, covered by a
// window or the saved screen and uncovered again, the model and a separately written test
// terminal fed every byte the door sent show the same screen. Sequences the model cannot follow
// make it repaint what it covers; AVATAR callers never get ^V or ^Y from art.
#include <gtest/gtest.h>

#include <string>

#include "doorkit/od.h"
#include "doorkit/screen/screen_model.h"
#include "support/ansi_decoder.h"
#include "support/door_harness.h"

namespace {

// Rows of text to stand under the sequences.
std::string filledScreen() {
  std::string art = "\x1b[2J\x1b[1;33;44m";
  for (int r = 1; r <= 24; ++r) art += "\x1b[" + std::to_string(r) + ";1H" + std::string(60, static_cast<char>('A' + r % 26));
  return art;
}

struct ArtCase {
  const char* name;
  std::string art;
};

const ArtCase kArt[] = {
    {"reverse and its reset", "\x1b[5;5H\x1b[1;31;42m\x1b[7mREVERSED\x1b[27m plain"},
    {"concealed and revealed", "\x1b[6;5H\x1b[36m\x1b[8mhidden\x1b[28mshown"},
    {"column and row moves", "\x1b[7;1HX\x1b[20GY\x1b[30`Z\x1b[9dW"},
    {"erase, insert and delete characters", "\x1b[8;10H\x1b[5X\x1b[9;10H\x1b[3@ins\x1b[10;10H\x1b[4P"},
    {"insert and delete lines", "\x1b[11;1H\x1b[2L\x1b[15;1H\x1b[M"},
    {"cursor and rendition kept by ESC 7 and ESC 8", "\x1b[3;3H\x1b[7;35m\x1b" "7\x1b[0m\x1b[20;20Hx\x1b" "8saved"},
    {"scrolling region", "\x1b[5;10r\x1b[10;1H\n\nscrolled\x1b[r"},
    {"index and reverse index", "\x1b[1;1H\x1bM\x1b[12;3H\x1b" "Dx\x1b" "Ey"},
    {"scroll up and down", "\x1b[2S\x1b[T"},
    {"full reset", "\x1b[7mabc\x1b" "c\x1b[3;3Hafter"},
};

void expectSameScreen(const DoorHarness& door, bool avatar, const std::string& when) {
  AnsiDecoder terminal(avatar);
  terminal.feed(door.sent());
  EXPECT_EQ(terminal.differencesFrom(od::kit::screen()), "") << when;
}

TEST(ArtFidelity, ShownCoveredAndUncoveredAsATerminalShowsIt) {
  for (const ArtCase& c : kArt) {
    SCOPED_TRACE(c.name);
    DoorHarness door;
    door.run([&] {
      od::od_disp_emu((filledScreen() + c.art).c_str(), true);
      expectSameScreen(door, false, "shown");
      void* window = od::od_window_create(3, 4, 40, 14, "Notice", 0x1F, 0x1E, 0x17, 0);
      od::_od_printf("inside");
      od::od_window_remove(window);
      expectSameScreen(door, false, "after a window");
      char saved[od::kScreenBufferSize];
      od::od_save_screen(saved);
      od::od_clr_scr();
      od::_od_printf("`bright white`Another screen");
      od::od_restore_screen(saved);
      expectSameScreen(door, false, "after the saved screen came back");
    });
  }
}

// Art that ends with reverse set must not turn the door's next prompt around.
TEST(ArtFidelity, ModesLeftByArtDoNotReachTheNextPrompt) {
  for (const char* ending : {"\x1b[7m", "\x1b[8m", "\x1b[4m", "\x1b[1;7;33m"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(ending)));
    DoorHarness door;
    door.run([&] {
      od::od_disp_emu((std::string("\x1b[2Jart") + ending).c_str(), true);
      od::od_set_cursor(10, 1);
      od::_od_printf("`cyan`Which: ");
    });
    AnsiDecoder terminal;
    terminal.feed(door.sent());
    EXPECT_EQ(terminal.attr(10, 1), 0x03);
    EXPECT_EQ(terminal.differencesFrom(od::kit::screen()), "");
  }
}

// A sequence the model cannot follow (here insert mode, which shifts what follows) leaves every
// cell unsure: the next window removal sends all the cells under it, whatever the model thinks.
TEST(ArtFidelity, CellsTheModelCannotFollowAreSentAgain) {
  DoorHarness door;
  door.run([&] {
    od::od_disp_emu("\x1b[2J\x1b[5;5Hhello\x1b[4h\x1b[5;5Hxx", true);
    EXPECT_TRUE(od::kit::screen().cell(5, 7).unsure);  // insert mode moved "llo" on
    void* window = od::od_window_create(1, 1, 20, 8, "", 0x1F, 0x1E, 0x17, 0);
    const std::size_t before = door.sent().size();
    od::od_window_remove(window);
    const std::string removal = door.sent().substr(before);
    EXPECT_NE(removal.find("xxllo"), std::string::npos) << testing::PrintToString(removal);
    EXPECT_FALSE(od::kit::screen().cell(5, 7).unsure);
    EXPECT_FALSE(od::kit::screen().cell(1, 1).unsure);
  });
}

// ^V and ^Y are AVATAR commands: in art they would repeat a character or move the cursor.
TEST(ArtFidelity, AvatarCallersGetNoCommandBytesFromArt) {
  DoorHarness door(CallerOptions{.ansi = false, .avatar = true});
  door.run([&] {
    od::od_disp_emu("\x1b[2J\x1b[3;3Ha\x19|eb\x16\x01\x4f" "c", true);
    void* window = od::od_window_create(1, 1, 10, 5, "", 0x1F, 0x1E, 0x17, 0);
    od::od_window_remove(window);
  });
  EXPECT_EQ(door.sent().find("\x19|e"), std::string::npos);
  EXPECT_EQ(door.sent().find("\x16\x01\x4f"), std::string::npos);
  EXPECT_EQ(od::kit::screen().rowText(3), "  a |eb \x01Oc");
  AnsiDecoder terminal(true);
  terminal.feed(door.sent());
  EXPECT_EQ(terminal.differencesFrom(od::kit::screen()), "");
}

}  // namespace
