// The pop-up menu as a caller meets it: how it looks, the entry the keys pick, ESC, and the
// screen under it put back.
#include <gtest/gtest.h>

#include <vector>

#include "support/ansi_decoder.h"
#include "support/door_harness.h"
#include "support/step_watch.h"

using namespace od;
using od::kit::screen;
using od::kit::ScreenModel;

namespace {

constexpr char kTitle[] = "Editor Help (Use NumPad or Arrows)";
constexpr char kItems[] = " /^S Save Message | /^A Abort Message | /^C Color Help | /^? Display Help ";
const std::string kUp = "\x1b[A", kDown = "\x1b[B";

// A screen to open the menu over.
void background() {
  od_clr_scr();
  for (int r = 1; r <= 8; ++r) {
    od_set_cursor(r, 1);
    _od_printf("`green`row %d: %s", r, std::string(60, static_cast<char>('a' + r)).c_str());
  }
  od_set_cursor(20, 7);
  _od_printf("`bright cyan`");
}

int runMenu(DoorHarness& door, const std::string& keys, int column = 1, int row = 1) {
  door.keys(keys);
  int chosen = -1;
  door.run([&] { chosen = od_popup_menu(kTitle, kItems, column, row, 1, 1); });
  return chosen;
}

}  // namespace

TEST(PopupMenu, KeysPickTheEntry) {
  struct Case {
    const char* name;
    std::string keys;
    int chosen;
  };
  const Case cases[] = {
      {"Enter on the first", "\r", 1},
      {"down twice", kDown + kDown + "\r", 3},
      {"up from the first wraps to the last", kUp + "\r", 4},
      {"down from the last wraps to the first", kDown + kDown + kDown + kDown + "\r", 1},
      {"keypad digits move too", "22" "8\r", 2},
      {"a hot key", "a", 2},
      {"hot keys ignore case", "C", 3},
      {"a hot key that is not a letter", "?", 4},
      {"ESC", kDown + "\x1b", 0},
      {"other keys do nothing", "xq\x1b[C" "\r", 1},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    background();
    EXPECT_EQ(runMenu(door, c.keys), c.chosen) << c.name;
  }
}

TEST(PopupMenu, ShowsABoxWithTheHotKeysAndTheBar) {
  DoorHarness door;
  background();
  door.keys(kDown + "\x1b");
  StepWatchTerminal& watch = watchSteps();
  std::vector<ScreenModel> screens;
  watch.beforeKey = [&] { screens.push_back(screen()); };
  door.run([&] { od_popup_menu(kTitle, kItems, 1, 1, 1, 1); });
  ASSERT_FALSE(screens.empty());
  const ScreenModel& open = screens.back();  // after Down, before ESC
  EXPECT_EQ(open.rowText(1).substr(0, 38), "\xDA Editor Help (Use NumPad or Arrows) \xBF");
  EXPECT_EQ(open.rowText(2).substr(0, 38), "\xB3 /S Save Message                    \xB3");
  EXPECT_EQ(open.rowText(5).substr(0, 38), "\xB3 /? Display Help                    \xB3");
  EXPECT_EQ(open.rowText(6).substr(0, 38), "\xC0" + std::string(36, '\xC4') + "\xD9");
  EXPECT_EQ(open.rowText(6).substr(38), std::string(29, 'g'));  // beside it, as it was
  EXPECT_EQ(open.attr(2, 2), 0x1F);  // an entry
  EXPECT_EQ(open.attr(2, 4), 0x1E);  // its hot key
  EXPECT_EQ(open.attr(3, 2), 0x70);  // the bar, moved down to the second entry
  EXPECT_EQ(open.attr(3, 4), 0x74);
  EXPECT_EQ(open.attr(3, 37), 0x70);
  EXPECT_EQ(open.cursorRow(), 3);
}

TEST(PopupMenu, TheScreenUnderItComesBack) {
  DoorHarness door;
  background();
  const ScreenModel before = screen();
  const std::string drawn = door.sent();
  door.keys(kDown + "c");
  StepWatchTerminal& watch = watchSteps();
  door.run([&] { EXPECT_EQ(od_popup_menu(kTitle, kItems, 1, 1, 1, 1), 3); });
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen().rowText(r), before.rowText(r)) << r;
  EXPECT_EQ(screen().attr(3, 10), before.attr(3, 10));
  EXPECT_EQ(screen().cursorRow(), 20);
  EXPECT_EQ(screen().cursorColumn(), 7);
  EXPECT_EQ(screen().currentAttr(), 0x0B);
  AnsiDecoder caller;
  caller.feed(drawn + watch.output());
  EXPECT_EQ(caller.differencesFrom(screen()), "");
}

TEST(PopupMenu, StaysOnTheScreen) {
  DoorHarness door;
  od_clr_scr();
  EXPECT_EQ(runMenu(door, "\x1b", 70, 24), 0);  // opened and closed again near the corner
  door.keys("\x1b");
  StepWatchTerminal& watch = watchSteps();
  std::vector<ScreenModel> screens;
  watch.beforeKey = [&] { screens.push_back(screen()); };
  door.run([&] { od_popup_menu(kTitle, kItems, 70, 24, 1, 1); });
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().ch(20, 43), 0xDA);  // moved left and up to fit: columns 43..80, rows 20..25
  EXPECT_EQ(screens.back().ch(25, 80), 0xD9);
}

TEST(PopupMenu, PlainCallersGetNoMenu) {
  DoorHarness door(CallerOptions{.ansi = false});
  EXPECT_EQ(runMenu(door, "s"), 0);
  EXPECT_EQ(door.sent(), "");
}
