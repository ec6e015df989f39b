// The line editor as a plain-text caller types into it: one table of keys and the body and line
// count they give, and the screen of a word carried over to the next line.
#include <gtest/gtest.h>

#include <string>

#include "messages/line_editor.h"
#include "messages/message_body.h"
#include "support/door_harness.h"

namespace {

const std::string kCtrlZ = "\x1a";

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

}  // namespace

TEST(LineEditor, TypedKeysAndTheBodyTheyGive) {
  struct Case {
    const char* name;
    std::string keys;
    std::string body;
    int lines;
  };
  const Case cases[] = {
      {"Ctrl-Z on an empty first line sends one line break", kCtrlZ, "\r\n", 1},
      {"Ctrl-Z after Enter ended line 1", "Hello\r" + kCtrlZ, "Hello\r\n\r\n", 2},
      {"Ctrl-Z in mid-line: no line break", "Hello" + kCtrlZ, "Hello", 1},
      {"Ctrl-K and Esc save as Ctrl-Z does", "ab\x0b", "ab", 1},
      {"Esc", "ab\x1b", "ab", 1},
      {"Ctrl-C aborts and keeps nothing", "Hello\rthere\x03", "", 0},
      {"Tab at the start of a line gives 8 blanks", "\tx" + kCtrlZ, "        x", 1},
      {"Tab after 3 characters gives 5", "abc\tx" + kCtrlZ, "abc     x", 1},
      {"Backspace takes the word's last character", "abd\bc" + kCtrlZ, "abc", 1},
      {"Backspace reaches into the fixed text", "ab cd\b\b\bx" + kCtrlZ, "abx", 1},
      {"Backspace at the start of a line does nothing", "\b\bq" + kCtrlZ, "q", 1},
      {"Delete erases the whole line", "hello world\x7fnew" + kCtrlZ, "new", 1},
      {"other control keys are ignored", "a\x01\x02\x07" "b" + kCtrlZ, "ab", 1},
      {"Enter on line 15 ends editing", repeated("l\r", 15) + "more", repeated("l\r\n", 15), 15},
      // Nine words of seven make 63; the tenth brings the line to 70 with its closing blank and
      // moves to line 2. Wrapped lines join directly, so the text reads as it was typed.
      {"the character that brings a line to 70 carries its word over",
       repeated("abcdef ", 10) + "z" + kCtrlZ, repeated("abcdef ", 10) + "z", 2},
      {"a comma ends a word too", repeated("abcdef,", 10) + kCtrlZ, repeated("abcdef,", 10), 2},
      // A word as long as the line leaves a single blank behind and fills the next line alone.
      {"one word of 70 characters", std::string(70, 'x') + "y" + kCtrlZ, " " + std::string(70, 'x') + "y", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness door(CallerOptions{.ansi = false});
    door.keys(c.keys);
    int lines = -1;
    EXPECT_EQ(door.run([&] { lines = messages::lineEditor(75, 15); }), -1);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(std::string(messages::messageBodyText()), c.body);
  }
}

TEST(LineEditor, AWordCarriedOverLeavesItsLineAndStartsTheNext) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.keys(repeated("abcdef ", 10) + "z" + kCtrlZ);
  door.run([] { messages::lineEditor(75, 15); });
  const std::string screen = door.screenText();
  // Rows read without their trailing blanks: the tenth word is gone from row 1.
  EXPECT_NE(screen.find(" 1: " + repeated("abcdef ", 8) + "abcdef\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" 2: abcdef z"), std::string::npos) << screen;
}

TEST(LineEditor, WidthOutsideTwoToEightyIsEighty) {
  for (int width : {0, 1, 81, -3}) {
    SCOPED_TRACE(width);
    DoorHarness door(CallerOptions{.ansi = false});
    // 74 characters fit a line of 80 (at most W - 6); the 75th moves the word on.
    door.keys(std::string(74, 'w') + kCtrlZ);
    int lines = 0;
    door.run([&] { lines = messages::lineEditor(width, 15); });
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(std::string(messages::messageBodyText()), std::string(74, 'w'));
  }
}
