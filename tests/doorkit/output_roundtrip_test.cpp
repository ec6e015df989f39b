// What the kit sends, decoded by a separate test terminal, shows the same screen as the kit's
// model, for ANSI and AVATAR callers; and windows put back exactly what was under them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/ansi_decoder.h"
#include "support/door_harness.h"
#include "screens/shown_text.h"

using namespace od;

namespace {

void useProgramBoxChars() {
  const unsigned char chars[8] = {0xDA, 0xC4, 0xB7, 0xB3, 0xD4, 0xBC, 0xCD, 0xBA};
  std::memcpy(od_control.boxChars, chars, sizeof chars);
}

// One line of a card face: corner, frame bar, three middle characters, frame bar, corner.
void cardLine(int row, int column, const char* middle) {
  od_set_cursor(row, column);
  _od_printf("`red on white`A`bright black on white`\xB3`red on white`%s`bright black on white`\xB3`red on white` ",
             middle);
}

// A bit of everything the door does to a screen.
void scene() {
  useProgramBoxChars();
  od_clr_scr();
  _od_printf("`cyan`");
  od_draw_box(1, 1, 75, 23);
  od_set_cursor(1, 30);
  _od_printf("`bright white` Kestrova ");
  od_set_cursor(2, 67);
  _od_printf("`bright white`$%5d", 1234);
  cardLine(3, 2, "\x03 \x04");
  cardLine(4, 2, "\x05 \x06");
  cardLine(5, 10, " \x03 ");
  od_set_cursor(22, 3);
  _od_printf("`bright white`KEYS: `bright cyan`Q`cyan`)uit, `bright cyan`R`cyan`)edraw");
  od_set_color(0, 0);
  od_draw_box(10, 8, 17, 13);  // erasing a card area

  void* window = od_window_create(5, 10, 75, 13, "Make your choice", 9, 11, 0, 0);
  od_set_cursor(11, 7);
  od_set_attrib(3);
  _od_printf("`bright red flashing`Really?`` (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)");
  od_window_remove(window);

  unsigned char saved[kScreenBufferSize];
  od_save_screen(saved);
  od_clr_scr();
  _od_printf("`white on blue`Instructions\r\n``and more");
  od_restore_screen(saved);

  od_set_cursor(24, 1);
  _od_printf("`yellow`");
  od_repeat('\xC4', 79);
  od_set_cursor(25, 60);
  _od_printf("`green`a line that runs past the edge and scrolls\r\n");
  od_set_cursor(3, 40);
  od_clr_line();
  od_disp_emu("\x1b[6;40H\x1b[1;33mANSI \x1b[44mtext\x1b[0m\x1b[s\x1b[2B!\x1b[u?", true);
  od_set_cursor(7, 45);
  _od_printf("`magenta`\xFFnbsp");
}

// The first cell where the two screens look different to a caller: another glyph, or another
// colour, where for a blank only its background (and blink) counts. "" when they look alike.
std::string looksDifferent(const kit::ScreenModel& a, const kit::ScreenModel& b) {
  for (int r = 1; r <= kit::kScreenRows; ++r)
    for (int c = 1; c <= kit::kScreenColumns; ++c) {
      const kit::Cell& x = a.cell(r, c);
      const kit::Cell& y = b.cell(r, c);
      const std::uint8_t shown = x.ch == ' ' ? 0xF0 : 0xFF;
      if (x.ch != y.ch || (x.attr & shown) != (y.attr & shown))
        return std::to_string(r) + "," + std::to_string(c) + ": " + std::to_string(x.ch) + "/" +
               std::to_string(x.attr) + " shows as " + std::to_string(y.ch) + "/" + std::to_string(y.attr);
    }
  return "";
}

}  // namespace

TEST(OutputRoundTrip, TerminalShowsTheModelForAnsiAndAvatarCallers) {
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
    scene();
    AnsiDecoder terminal(avatar);
    terminal.feed(door.sent());
    EXPECT_EQ(terminal.differencesFrom(od::kit::screen()), "");
    // Spot checks that the scene is what it seems (the long line scrolled it up two rows).
    EXPECT_EQ(door.ch(2, 4), 0x05);
    EXPECT_EQ(door.attr(2, 4), 0x74);
    EXPECT_EQ(door.attr(2, 3), 0x78);
    EXPECT_EQ(door.row(6).substr(39, 10), "ANSI text?");
    EXPECT_EQ(door.ch(7, 45), ' ');
    EXPECT_EQ(door.sent().find('\xFF'), std::string::npos);
  }
}

TEST(OutputRoundTrip, WindowRemovedLeavesTheScreenAsBefore) {
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
    useProgramBoxChars();
    od_clr_scr();
    for (int r = 1; r <= 24; ++r) _od_printf("`%s`row %02d %s\r\n", r % 2 ? "bright cyan" : "white on red", r,
                                             std::string(static_cast<std::size_t>(r * 2), '#').c_str());
    od_set_cursor(17, 33);
    _od_printf("`brown`");
    const od::kit::ScreenModel before = od::kit::screen();

    void* window = od_window_create(5, 10, 75, 13, "Make your choice", 9, 11, 0, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(door.row(10).find(" Make your choice "), std::string::npos);
    EXPECT_EQ(door.ch(10, 5), 0xDA);
    EXPECT_EQ(door.ch(13, 75), 0xBC);
    EXPECT_EQ(door.attr(10, 5), 9);
    EXPECT_EQ(door.attr(12, 40) & 0xF0, 0);  // inside: blank on black
    door.terminal().clearOutput();
    ASSERT_TRUE(od_window_remove(window));
    // Only what differs went out: rows 10 to 13 hold 22 to 28 characters of text from column 5
    // in two colours; the rest of each row is blank and goes as one clear to the end of line,
    // far less than the window's 284 cells.
    EXPECT_LT(door.sent().size(), 200u) << testing::PrintToString(door.sent());

    for (int r = 1; r <= 25; ++r) EXPECT_EQ(door.row(r), before.rowText(r)) << r;
    EXPECT_EQ(looksDifferent(before, od::kit::screen()), "");
    EXPECT_EQ(od::kit::screen().cursorRow(), 17);
    EXPECT_EQ(od::kit::screen().cursorColumn(), 33);
    // The colour comes back too: the next text is brown without being asked.
    _od_printf("x");
    EXPECT_EQ(door.attr(17, 33), 0x06);
  }
}

TEST(OutputRoundTrip, RestoreSendsOnlyTheCellsThatDiffer) {
  DoorHarness door;
  od_clr_scr();
  _od_printf("`bright green`A screen of text\r\nsecond line");
  std::vector<unsigned char> saved(kScreenBufferSize);
  ASSERT_TRUE(od_save_screen(saved.data()));
  od_set_cursor(2, 1);
  _od_printf("`bright green`SECOND");
  door.terminal().clearOutput();

  ASSERT_TRUE(od_restore_screen(saved.data()));
  EXPECT_EQ(door.row(2), "second line");
  EXPECT_EQ(od::kit::screen().cursorRow(), 2);
  EXPECT_EQ(od::kit::screen().cursorColumn(), 12);
  // Back to (2,1), the six letters, and back to the cursor's place.
  EXPECT_LE(door.sent().size(), 16u) << testing::PrintToString(door.sent());

  saved[kScreenBufferSize - 1] = 0;  // not a buffer od_save_screen filled
  EXPECT_FALSE(od_restore_screen(saved.data()));
}

// Cells painted in whatever order is cheapest still land exactly as asked, cost less than the
// same cells written left to right, and cells already showing cost nothing.
TEST(OutputRoundTrip, PaintedCellsLandAsAskedAndSkipWhatShows) {
  // Two card lines side by side: faces in red and black on white between bright frame bars.
  std::vector<PaintCell> cells;
  const char* faces[2] = {"A\xB3\x03 \x03\xB3 ", "K\xB3\xC6\xB5 \xB3\x05"};
  for (int card = 0; card < 2; ++card)
    for (int i = 0; i < 7; ++i) {
      const unsigned char ch = static_cast<unsigned char>(faces[card][i]);
      const std::uint8_t attr = (i == 1 || i == 5) ? 0x78 : card == 0 ? 0x74 : 0x70;
      cells.push_back(PaintCell{4, 10 + 8 * card + i, ch, attr, ch == ' '});
    }
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    std::size_t leftToRight = 0;
    {
      DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
      od_clr_scr();
      door.terminal().clearOutput();
      for (const PaintCell& c : cells) {
        od_set_cursor(c.row, c.column);
        od_set_attrib(c.attribute);
        od_putch(static_cast<char>(c.ch));
      }
      leftToRight = door.sent().size();
    }
    DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
    od_clr_scr();
    od_set_cursor(4, 1);
    _od_printf("`white on red`  ");  // a blank in another background is painted over
    od_set_attrib(0x1E);
    const std::size_t before = door.sent().size();
    od_paint_cells(cells.data(), static_cast<int>(cells.size()));
    EXPECT_LT(door.sent().size() - before, leftToRight);
    for (const PaintCell& c : cells) {
      EXPECT_EQ(door.ch(c.row, c.column), c.ch) << c.column;
      if (c.ch != ' ') {
        EXPECT_EQ(door.attr(c.row, c.column), c.attribute) << c.column;
      } else {
        EXPECT_EQ(door.attr(c.row, c.column) & 0x70, c.attribute & 0x70) << c.column;
      }
    }
    EXPECT_EQ(kit::screen().currentAttr(), 0x1E);
    AnsiDecoder terminal(avatar);
    terminal.feed(door.sent());
    EXPECT_EQ(terminal.differencesFrom(kit::screen()), "");

    // Again: all of it shows already. A blank in any foreground of its background will do.
    door.terminal().clearOutput();
    od_paint_cells(cells.data(), static_cast<int>(cells.size()));
    PaintCell blank{4, 30, ' ', 0x07, true};
    od_paint_cells(&blank, 1);
    EXPECT_EQ(door.sent(), "");
    PaintCell other{4, 1, ' ', 0x07, true};
    od_paint_cells(&other, 1);
    EXPECT_NE(door.sent(), "");
    EXPECT_EQ(door.attr(4, 1) & 0x70, 0x00);
    // A cell given twice shows the last one, whatever order the cells go out in.
    PaintCell twice[3] = {{6, 5, 'x', 0x1F, false}, {6, 9, 'y', 0x2E, false}, {6, 5, 'z', 0x2E, false}};
    od_paint_cells(twice, 3);
    EXPECT_EQ(door.ch(6, 5), 'z');
    EXPECT_EQ(door.attr(6, 5), 0x2E);
  }
  // A plain caller gets the characters in the order given.
  DoorHarness plain(CallerOptions{.ansi = false});
  PaintCell text[3] = {{5, 9, 'a', 0x0F, false}, {5, 2, 'b', 0x74, false}, {5, 3, ' ', 0x03, true}};
  od_paint_cells(text, 3);
  EXPECT_EQ(plain.sent(), "ab ");
}

// A window over a board and a saved board brought back: the caller sees what was there, the
// cell under the cursor exactly (a terminal may draw the cursor in its foreground), and what
// went out decodes to the kit's model. Blanks that look alike cost nothing, blinking blanks are
// not taken for steady ones.
TEST(OutputRoundTrip, BoardComesBackAsItLookedUnderWindowsAndRestores) {
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
    useProgramBoxChars();
    od_clr_scr();
    _od_printf("`cyan`");
    od_draw_box(1, 1, 75, 23);
    for (int row = 3; row <= 14; ++row) {
      cardLine(row, 2, row % 2 ? "\x03 \x04" : " \x05 ");
      cardLine(row, 18, "K\xC6\xB5");
    }
    od_set_cursor(12, 40);
    _od_printf("`blue on black flashing`   ``");  // blinking blanks
    od_set_cursor(11, 30);
    _od_printf("`yellow`");
    _od_printf(" ");  // a yellow blank, the cursor on the next one
    od_set_cursor(11, 31);
    _od_printf("`yellow` ");
    od_set_cursor(11, 31);
    const kit::ScreenModel board = kit::screen();

    void* window = od_window_create(5, 10, 75, 13, "Make your choice", 9, 11, 0, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(door.attr(11, 60), 0x03) << "a blank on black already shows the inside";
    EXPECT_EQ(door.attr(12, 41) & 0xF0, 0x00) << "a blinking blank does not";
    od_set_cursor(11, 7);
    od_set_attrib(3);
    _od_printf("Do you really want to quit this game (`bright cyan`y`cyan`/`bright cyan`N`cyan`)?");
    ASSERT_TRUE(od_window_remove(window));
    EXPECT_EQ(looksDifferent(board, kit::screen()), "");
    EXPECT_EQ(door.attr(11, 31), 0x0E);
    EXPECT_EQ(door.attr(12, 41), 0x81);
    EXPECT_EQ(kit::screen().cursorRow(), 11);
    EXPECT_EQ(kit::screen().cursorColumn(), 31);

    unsigned char saved[kScreenBufferSize];
    ASSERT_TRUE(od_save_screen(saved));
    od_clr_scr();
    for (int line = 1; line <= 20; ++line) _od_printf("`bright cyan`%d`cyan` instructions, line by line\r\n", line);
    ASSERT_TRUE(od_restore_screen(saved));
    EXPECT_EQ(looksDifferent(board, kit::screen()), "");
    EXPECT_EQ(door.attr(11, 31), 0x0E);

    AnsiDecoder terminal(avatar);
    terminal.feed(door.sent());
    EXPECT_EQ(terminal.differencesFrom(kit::screen()), "");
  }
}

namespace {

// A window with two lines of text in it, over a screen of text, composed or not.
struct Drawn {
  std::string sent;  // for the window and its text
  od::kit::ScreenModel screen;
  std::string decodedDifferences;
};
Drawn drawWindowWithText(CallerOptions caller, bool composed) {
  DoorHarness door(caller);
  useProgramBoxChars();
  od_clr_scr();
  for (int r = 1; r <= 20; ++r) _od_printf("`%s`line %02d %s\r\n", r % 2 ? "bright cyan" : "white on red", r,
                                           std::string(static_cast<std::size_t>(r * 3), '*').c_str());
  const std::size_t before = door.sent().size();
  if (composed) od_compose_begin();
  od_window_create(5, 10, 75, 13, "Make your choice", 9, 11, 0, 0);
  od_set_cursor(11, 7);
  _od_printf("`cyan`That requires moving `bright cyan`11`cyan` cards.  You could only move `bright cyan`10`cyan`.");
  od_set_cursor(12, 7);
  _od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
  if (composed) od_compose_end();
  AnsiDecoder terminal(caller.avatar);
  terminal.feed(door.sent());
  return {door.sent().substr(before), od::kit::screen(), caller.ansi ? terminal.differencesFrom(od::kit::screen()) : ""};
}

}  // namespace

// A composed piece ends on the same screen as one drawn step by step, for fewer bytes: the
// window's blank inside is not sent under its text. Its text still comes in reading order.
// Plain callers get exactly what they got before.
TEST(OutputRoundTrip, AComposedWindowShowsTheSameForFewerBytes) {
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    const Drawn plain = drawWindowWithText(CallerOptions{.ansi = true, .avatar = avatar}, false);
    const Drawn composed = drawWindowWithText(CallerOptions{.ansi = true, .avatar = avatar}, true);
    EXPECT_EQ(composed.decodedDifferences, "");
    EXPECT_EQ(looksDifferent(plain.screen, composed.screen), "");
    EXPECT_EQ(composed.screen.cursorRow(), plain.screen.cursorRow());
    EXPECT_EQ(composed.screen.cursorColumn(), plain.screen.cursorColumn());
    EXPECT_EQ(composed.screen.currentAttr(), plain.screen.currentAttr());
    EXPECT_LT(composed.sent.size(), plain.sent.size());
    if (avatar) continue;  // its moves are not ANSI's
    const std::string text = shownText(composed.sent);
    EXPECT_NE(text.find("That requires moving 11 cards.  You could only move 10."), std::string::npos) << text;
    EXPECT_LT(text.find("Make your choice"), text.find("That requires")) << "row by row";
  }
  const Drawn plain = drawWindowWithText(CallerOptions{.ansi = false}, false);
  const Drawn composed = drawWindowWithText(CallerOptions{.ansi = false}, true);
  EXPECT_EQ(composed.sent, plain.sent);
}
