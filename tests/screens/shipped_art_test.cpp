// The shipped screen set as callers see it: the built libraries hold every screen the door asks
// for, each shows through the kit within 80 x 24, and the places the door writes over a screen
// (menus, the login box, message headers, prompts, listing column headers) are left free.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "screens/art_library.h"
#include "screens/screen_show.h"
#include "support/door_harness.h"

namespace {

std::string readBuilt(const std::string& name) {
  std::ifstream in(std::string(KESTROVA_BUILD_DIR) + "/art/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A region of the screen that must be blank after the screen is shown.
struct Region {
  int firstRow, lastRow, firstColumn, lastColumn;
};

struct ShippedScreen {
  const char* name;
  // Rows the door writes below the cursor after the screen (its text, prompts, listings), for an
  // ANSI caller and for a plain one; the cursor row plus these must stay within 24.
  int ansiRowsAfter, plainRowsAfter;
  std::vector<Region> freeForDoor;  // ANSI: where the door writes over the screen
};

const std::vector<ShippedScreen>& shippedScreens() {
  static const std::vector<ShippedScreen> screens = {
      {"ZAB_1", 0, 6, {{8, 13, 5, 75}}},         // login box and its questions
      {"ZAB_KS", 0, 0, {}},                       // instructions, then the key prompt
      {"KESTTITL", 0, 1, {{10, 13, 5, 75}}},     // the instructions question window
      {"ZAB_KS_1", 0, 13, {{1, 13, 1, 57}}},     // menu text from row 1, column 1
      {"ZAB_KS_7", 5, 5, {}},                     // tournament length, day, daily limit
      {"ZAB_KS_8", 0, 2, {{10, 10, 1, 79}}},     // goodbye prompt on row 10
      {"ZAB_KS_9", 8, 7, {}},                     // information menu items
      {"ZAB_3", 14, 14, {}},                      // twelve rows of BBS pairs and a prompt
      {"ZAB_4", 18, 19, {}},                      // column header, rule, 15 players, prompt
      {"ZAB_6", 12, 11, {}},                      // the nine View Scores items
      {"ZAB_10", 18, 20, {}},
      {"ZAB_12", 18, 20, {}},
      {"ZAB_13", 18, 20, {}},
      {"ZAB_14", 0, 18, {{7, 24, 1, 79}}},       // To line on row 7, editor box rows 9-23
      {"ZAB_15", 0, 17, {{6, 6, 7, 79}, {7, 24, 1, 79}}},  // From line on row 6, text from row 8
  };
  return screens;
}

// Shows one screen to a caller and returns what the door would see. For a caller whose terminal
// can place the cursor, row 25 is marked first so that a screen writing into it or scrolling the
// screen is caught; a plain caller's screen is checked by where its text ends.
struct Shown {
  int result = 0;
  int cursorRow = 0, cursorColumn = 0;
};

Shown show(DoorHarness& door, const char* name) {
  Shown shown;
  door.run([&] {
    od::od_clr_scr();
    if (od::od_control.ansi) {
      od::od_set_cursor(25, 1);
      od::od_disp_str("#");
      od::od_set_cursor(1, 1);
    }
    shown.result = screens::showScreen(name);
  });
  shown.cursorRow = od::kit::screen().cursorRow();
  shown.cursorColumn = od::kit::screen().cursorColumn();
  return shown;
}


void checkFitAndRegions(bool ansi) {
  for (const ShippedScreen& s : shippedScreens()) {
    SCOPED_TRACE(std::string(s.name) + (ansi ? " ANSI" : " plain"));
    CallerOptions caller;
    caller.ansi = ansi;
    DoorHarness door(caller);
    door.terminal().setHangUpWhenEmpty(false);
    door.writeFile("ZAB_ANS.ART", readBuilt("ZAB_ANS.ART"));
    door.writeFile("ZAB_ASC.ART", readBuilt("ZAB_ASC.ART"));

    Shown shown = show(door, s.name);
    ASSERT_EQ(shown.result, 1);
    EXPECT_EQ(door.row(25), ansi ? "#" : "") << "the screen reached row 25 or scrolled";
    EXPECT_EQ(shown.cursorColumn, 1) << "the screen ends with a line end";
    EXPECT_LE(shown.cursorRow + (ansi ? s.ansiRowsAfter : s.plainRowsAfter), 24)
        << "no room left for what the door writes after it";
    bool drawn = false;
    for (int row = 1; row <= 24; ++row) {
      std::string text = door.row(row);
      drawn = drawn || !text.empty();
      EXPECT_LT(text.size(), 80u) << "row " << row << " reaches column 80 and may wrap";
      for (unsigned char c : text) {
        EXPECT_NE(c, 0x1B) << "row " << row << " shows an escape byte";
        EXPECT_NE(c, 0x05) << "row " << row << " holds Ctrl-E, which some terminals answer";
        if (!ansi) {
          EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "row " << row << " plain screens are 7-bit text";
        }
      }
    }
    EXPECT_TRUE(drawn);
    if (!ansi) continue;
    for (const Region& r : s.freeForDoor)
      for (int row = r.firstRow; row <= r.lastRow; ++row)
        for (int column = r.firstColumn; column <= r.lastColumn; ++column)
          EXPECT_EQ(door.ch(row, column), ' ') << "row " << row << " column " << column;
  }
}

}  // namespace

TEST(ShippedArt, BothLibrariesHoldEveryScreenTheDoorAsksFor) {
  std::set<std::string> wanted;
  for (const ShippedScreen& s : shippedScreens()) wanted.insert(s.name);
  for (const char* library : {"ZAB_ANS.ART", "ZAB_ASC.ART"}) {
    SCOPED_TRACE(library);
    std::string bytes = readBuilt(library);
    ASSERT_FALSE(bytes.empty()) << "the art_libraries target builds it";
    std::set<std::string> held;
    for (const screens::art::LibraryScreen& s : screens::art::readLibrary(bytes)) {
      EXPECT_TRUE(held.insert(s.name).second) << s.name << " twice";
      EXPECT_FALSE(s.pieces.empty()) << s.name;
    }
    EXPECT_EQ(held, wanted);
  }
}

TEST(ShippedArt, PlainScreensFitAndLeaveRoomForTheDoorsText) { checkFitAndRegions(false); }

TEST(ShippedArt, AnsiScreensFitAndLeaveTheDoorItsPlaces) {
  checkFitAndRegions(true);
}

TEST(ShippedArt, AnsiScreensUseTheDoorsColours) {
  // Title art in the program's colours: some bright cyan, bright white and bright blue on the
  // logo screens, and CP437 block characters in them.
  CallerOptions caller;
  DoorHarness door(caller);
  door.terminal().setHangUpWhenEmpty(false);
  door.writeFile("ZAB_ANS.ART", readBuilt("ZAB_ANS.ART"));
  for (const char* name : {"ZAB_1", "KESTTITL", "ZAB_KS_1", "ZAB_KS_8", "ZAB_KS_9"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(show(door, name).result, 1);
    std::set<int> colours;
    int blocks = 0;
    for (int row = 1; row <= 24; ++row)
      for (int column = 1; column <= 79; ++column) {
        unsigned char c = door.ch(row, column);
        if (c != ' ') colours.insert(door.attr(row, column));
        if (c == 0xDB || c == 0xB0) ++blocks;
      }
    EXPECT_TRUE(colours.count(0x0B) && colours.count(0x0F) && colours.count(0x09));
    EXPECT_GT(blocks, 100);
  }
}
