// The full-screen editor as a caller meets it: scripted keys in, the buffer and the screen
// model out, and the bytes a keystroke costs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/ansi_decoder.h"
#include "support/door_harness.h"
#include "support/step_watch.h"

using namespace od;
using od::kit::screen;
using od::kit::ScreenModel;

namespace {

constexpr EditArea kMessageArea{5, 10, 75, 22};
constexpr char kSave[] = "\x1a";  // Ctrl-Z: the menu, which here ends editing
const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kLeft = "\x1b[D";
const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kInsert = "\x1b[2~", kDelete = "\x1b[3~";

int endEditing() { return 1; }

// Edits `start` in a buffer of `size` bytes with the keys, then Ctrl-Z; returns the buffer's text.
// Bytes past the buffer are watched: the editor must never write there.
std::string edit(DoorHarness& door, const std::string& start, const std::string& keys, std::size_t size = 3750,
                 EditArea area = kMessageArea, int format = 1, EditMenuCallback menu = endEditing) {
  std::vector<char> buffer(size + 16, '\x55');
  std::memset(buffer.data(), 0, size);
  std::memcpy(buffer.data(), start.data(), std::min(start.size(), size - 1));
  door.keys(keys + kSave);
  door.run([&] { od_multiline_edit(buffer.data(), size, area, format, menu); });
  for (std::size_t i = size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '\x55') << "written past the buffer";
  return std::string(buffer.data());
}

// The message editor's frame as the program draws it, with the text colour set.
void drawFrame() {
  od_clr_scr();
  _od_printf("`bright cyan`");
  od_draw_box(4, 9, 76, 23);
  _od_printf("`cyan`");
}

}  // namespace

TEST(MultilineEdit, KeysGiveTheBuffer) {
  struct Case {
    const char* name;
    std::string start, keys, buffer;
  };
  const Case cases[] = {
      {"typing", "", "Hello", "Hello"},
      {"enter ends a line with CR LF", "", "ab\rcd", "ab\r\ncd"},
      {"left then insert", "", "abc" + kLeft + kLeft + "X", "aXbc"},
      {"home", "", "abc" + kHome + "X", "Xabc"},
      {"end", "", "abc" + kHome + kEnd + "X", "abcX"},
      {"up to a shorter line keeps to its end", "", "ab\rcdef" + kUp + "X", "abX\r\ncdef"},
      {"up and down keep the column", "", "abcdef\rab\rabcdef" + kUp + kUp + "X", "abcdefX\r\nab\r\nabcdef"},
      {"down at the last line stays", "", "ab" + kDown + "X", "abX"},
      {"right at a line's end goes to the next", "", "ab\rcd" + kUp + kHome + kRight + kRight + kRight + "X",
       "ab\r\nXcd"},
      {"left at a line's start goes to the one above", "", "ab\rcd" + kHome + kLeft + "X", "abX\r\ncd"},
      {"backspace", "", "abc\b", "ab"},
      {"DEL is backspace too", "", "abc\x7f", "ab"},
      {"backspace at the start joins the lines", "", "ab\rcd" + kHome + "\b", "abcd"},
      {"backspace at the very start does nothing", "", "\b\bab", "ab"},
      {"delete", "", "abc" + kHome + kDelete, "bc"},
      {"delete at a line's end joins the next", "", "ab\rcd" + kUp + kEnd + kDelete, "abcd"},
      {"delete at the very end does nothing", "", "ab" + kDelete, "ab"},
      {"insert turns to overwriting", "", "abc" + kHome + kInsert + "XY", "XYc"},
      {"overwriting runs on past the end", "", "ab" + kHome + kInsert + "XYZ", "XYZ"},
      {"insert again inserts", "", "ab" + kHome + kInsert + kInsert + "X", "Xab"},
      {"tab to the next stop of 8", "", "abc\tx", "abc     x"},
      {"tab inserts while overwriting too", "", "abc" + kHome + kInsert + "\tx", "        xbc"},
      {"other control keys do nothing", "", "a\x01\x02\x0b" "b", "ab"},
      {"a start text stays as it is", ">one\r\n>two\r\n>", "", ">one\r\n>two\r\n>"},
      {"the cursor starts at its top", ">one\r\n>", "X", "X>one\r\n>"},
      {"typing below a quote", ">one\r\n>two\r\n>", kDown + kDown + kEnd + " ok", ">one\r\n>two\r\n> ok"},
      {"a lone LF is kept as text", "a\nb", "", "a\nb"},
      {"Enter in the middle splits", "abcd", kRight + kRight + "\r", "ab\r\ncd"},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    drawFrame();
    EXPECT_EQ(edit(door, c.start, c.keys), c.buffer) << c.name;
  }
}

TEST(MultilineEdit, ShowsTheStartTextInTheArea) {
  DoorHarness door;
  drawFrame();
  edit(door, ">Hi there\r\n>second\r\n>", "");
  EXPECT_EQ(door.row(10), "   \xB3>Hi there" + std::string(62, ' ') + "\xB3");
  EXPECT_EQ(door.row(11).substr(4, 7), ">second");
  EXPECT_EQ(door.row(12).substr(4), ">" + std::string(70, ' ') + "\xB3");
  EXPECT_EQ(door.attr(10, 5), 0x03);
  EXPECT_EQ(screen().cursorRow(), 10);
  EXPECT_EQ(screen().cursorColumn(), 5);
}

TEST(MultilineEdit, WordsWrapAtTheAreaWidthAndRewrapOnEdits) {
  const EditArea narrow{1, 1, 10, 5};
  struct Case {
    const char* name;
    std::string keys;
    int format;
    std::string buffer;
    const char* row1;
    const char* row2;
  };
  const Case cases[] = {
      {"a word moves down whole", "hello world foo", 1, "hello \r\nworld foo", "hello", "world foo"},
      {"paragraph breaks only", "hello world foo", 0, "hello world foo", "hello", "world foo"},
      {"a long word is cut", "abcdefghijklm", 1, "abcdefghij\r\nklm", "abcdefghij", "klm"},
      {"an insertion pushes a word down", "aaaa bbb" + kHome + "xx ", 1, "xx aaaa \r\nbbb", "xx aaaa", "bbb"},
      {"a deletion pulls it back", "aaaa bbb cc" + kUp + kHome + kDelete + kDelete, 1, "aa bbb cc", "aa bbb cc", ""},
      {"backspace at a wrapped row's start takes the space", "hello world" + kHome + "\b", 1, "helloworl\r\nd",
       "helloworl", "d"},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    od_clr_scr();
    EXPECT_EQ(edit(door, "", c.keys, 3750, narrow, c.format), c.buffer) << c.name;
    EXPECT_EQ(door.row(1), c.row1) << c.name;
    EXPECT_EQ(door.row(2), c.row2) << c.name;
  }
}

TEST(MultilineEdit, TheTextNeverPassesTheBuffer) {
  struct Case {
    const char* name;
    std::string start, keys;
    std::size_t size;
    std::string buffer;
  };
  const Case cases[] = {
      {"typing stops at the size", "", "abcdefghij", 8, "abcdefg"},
      {"an Enter without room for CR LF", "", "abcdef\rg", 8, "abcdefg"},
      {"a tab without room for its spaces", "", "abc\tdefgh", 8, "abcdefg"},
      {"a full start text takes nothing more", "abcdefg", "xyz", 8, "abcdefg"},
      {"a start text without its NUL is read as far as it fits", "abcdefghijk", "", 8, "abcdefg"},
      {"a one-byte buffer holds nothing", "", "abc", 1, ""},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    drawFrame();
    EXPECT_EQ(edit(door, c.start, c.keys, c.size), c.buffer) << c.name;
  }
  // A refused key rings the caller's bell instead.
  DoorHarness door;
  drawFrame();
  edit(door, "", "abcdefgh", 8);
  EXPECT_NE(door.sent().find('\a'), std::string::npos);
}

TEST(MultilineEdit, ScrollsWhenTheTextIsTallerThanTheArea) {
  DoorHarness door;
  drawFrame();
  std::string keys;
  for (int i = 1; i <= 14; ++i) keys += "line " + std::to_string(i) + (i < 14 ? "\r" : "");
  // Typing line 14 below the area's 13 rows scrolls by half the area.
  std::vector<char> buffer(3750, 0);
  door.keys(keys + kSave);
  const ScreenModel framed = screen();
  const std::string framing = door.sent();
  StepWatchTerminal& watch = watchSteps();
  door.run([&] { od_multiline_edit(buffer.data(), buffer.size(), kMessageArea, 1, endEditing); });
  EXPECT_EQ(door.row(10).substr(4, 6), "line 7");
  EXPECT_EQ(door.row(17).substr(4, 7), "line 14");
  EXPECT_EQ(door.row(18).substr(4, 71), std::string(71, ' '));
  EXPECT_EQ(screen().cursorRow(), 17);

  // Only the area changed: the frame and everything outside it are as they were.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (r < 10 || r > 22 || c < 5 || c > 75) {
        EXPECT_EQ(framed.cell(r, c), screen().cell(r, c)) << r << "," << c;
      }
  AnsiDecoder caller;
  caller.feed(framing + watch.output());
  EXPECT_EQ(caller.differencesFrom(screen()), "");

  // Going back up past the top shows the first lines again.
  DoorHarness again;
  drawFrame();
  edit(again, "", keys + kUp + kUp + kUp + kUp + kUp + kUp + kUp + kUp);
  EXPECT_EQ(again.row(10).substr(4, 6), "line 1");
  EXPECT_EQ(screen().cursorRow(), 15);
}

TEST(MultilineEdit, TypingAtALinesEndSendsTheCharacterAlone) {
  DoorHarness door;
  drawFrame();
  std::vector<char> buffer(3750, 0);
  door.keys("abc d" + kHome + "X" + kSave);
  StepWatchTerminal& watch = watchSteps();
  std::vector<std::size_t> sizes;
  std::vector<ScreenModel> screens;
  watch.beforeKey = [&] {
    sizes.push_back(watch.output().size());
    screens.push_back(screen());
  };
  door.run([&] { od_multiline_edit(buffer.data(), buffer.size(), kMessageArea, 1, endEditing); });
  auto sentFor = [&](std::size_t key) { return watch.output().substr(sizes[key], sizes[key + 1] - sizes[key]); };
  EXPECT_EQ(sentFor(1), "b");
  EXPECT_EQ(sentFor(2), "c");
  EXPECT_EQ(sentFor(3), " ");  // a blank typed at the end moves the cursor on as a space
  EXPECT_EQ(sentFor(4), "d");
  // The insertion at the line's start redraws that line from the cursor on, and nothing else.
  const std::size_t insert = sizes.size() - 2;  // the key before Ctrl-Z
  const std::string sent = sentFor(insert);
  EXPECT_EQ(sent.substr(0, 6), "Xabc d");
  EXPECT_LE(sent.size(), 6u + 4u) << testing::PrintToString(sent);  // and a cursor move back
  EXPECT_EQ(changedCells(screens[insert], screens[insert + 1]), 6);
  EXPECT_EQ(door.row(10).substr(4, 6), "Xabc d");
}

namespace {
int g_menuCalls = 0;
char* g_buffer = nullptr;
}  // namespace

TEST(MultilineEdit, TheAreaIsRightAfterTheMenuDrewOverIt) {
  DoorHarness door;
  drawFrame();
  g_menuCalls = 0;
  // The first call paints over the area and goes on; the second ends editing.
  auto menu = [] {
    if (++g_menuCalls > 1) return 1;
    od_set_cursor(10, 1);
    _od_printf("`white on red`%s", std::string(80, '#').c_str());
    od_set_cursor(1, 1);
    return 0;
  };
  EXPECT_EQ(edit(door, "", "hi\x1b" "!", 3750, kMessageArea, 1, menu), "hi!");
  EXPECT_EQ(g_menuCalls, 2);
  EXPECT_EQ(door.row(10).substr(4, 4), "hi! ");
  EXPECT_EQ(door.attr(10, 5), 0x03);
  EXPECT_EQ(door.row(10).substr(0, 4), "####");  // outside the area is the callback's business
  EXPECT_EQ(screen().cursorRow(), 10);
  EXPECT_EQ(screen().cursorColumn(), 8);
}

TEST(MultilineEdit, TheMenuSeesTheTextAndMayChangeIt) {
  DoorHarness door;
  drawFrame();
  std::vector<char> buffer(3750, 0);
  g_buffer = buffer.data();
  g_menuCalls = 0;
  // First call: the text is in the buffer; replace it and go on. Second call: abort, as the
  // message editor's menu does, by emptying the buffer.
  auto menu = [] {
    if (++g_menuCalls == 1) {
      EXPECT_STREQ(g_buffer, "draft");
      std::strcpy(g_buffer, "new");
      return 0;
    }
    EXPECT_STREQ(g_buffer, "Xnew");
    std::memset(g_buffer, 0, 3750);
    return 1;
  };
  door.keys(std::string("draft") + kSave + "X" + kSave);
  door.run([&] { od_multiline_edit(buffer.data(), buffer.size(), kMessageArea, 1, menu); });
  EXPECT_EQ(g_menuCalls, 2);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(MultilineEdit, WithThePopUpMenuAsItsCallback) {
  DoorHarness door;
  drawFrame();
  auto menu = [] {
    const int item = od_popup_menu("Editor Help (Use NumPad or Arrows)",
                                   " /^S Save Message | /^A Abort Message | /^C Color Help | /^? Display Help ", 1, 1, 1,
                                   1);
    return item == 1 ? 1 : 0;
  };
  std::vector<std::string> before;
  for (int r = 1; r <= 9; ++r) before.push_back(door.row(r));
  // ESC opens the menu, Down and Enter pick "Abort" (goes on here), then ESC and S save.
  door.keys(std::string("hi") + "\x1b" + kDown + "\r" + "!" + "\x1b" + "s");
  std::vector<char> buffer(3750, 0);
  door.run([&] { od_multiline_edit(buffer.data(), buffer.size(), kMessageArea, 1, menu); });
  EXPECT_STREQ(buffer.data(), "hi!");
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(door.row(r), before[static_cast<std::size_t>(r - 1)]) << r;  // put back
  EXPECT_EQ(door.row(10).substr(4, 3), "hi!");
}

TEST(MultilineEdit, PlainCallersAndBadAreasLeaveTheTextAlone) {
  DoorHarness plain(CallerOptions{.ansi = false});
  EXPECT_EQ(edit(plain, "text", "more"), "text");
  DoorHarness door;
  EXPECT_EQ(edit(door, "text", "more", 3750, EditArea{10, 5, 5, 10}), "text");
  EXPECT_EQ(edit(door, "text", "more", 3750, EditArea{1, 1, 81, 10}), "text");
}
