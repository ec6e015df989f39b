// The kit's ANSI interpreter: what each sequence does to the screen model, and that no input,
// however broken, makes it misbehave.
#include <gtest/gtest.h>

#include <random>

#include "doorkit/screen/ansi_interpreter.h"

using od::kit::interpretAnsi;
using od::kit::ScreenModel;
using od::kit::stripAnsi;

namespace {
ScreenModel after(std::string_view bytes) {
  ScreenModel m;
  interpretAnsi(m, bytes);
  return m;
}
}  // namespace

TEST(AnsiInterpreter, CursorSequencesMoveTheCursor) {
  struct Case {
    const char* bytes;
    int row, column;
  };
  const Case cases[] = {
      {"\x1b[5;10H", 5, 10},    {"\x1b[5;10f", 5, 10},   {"\x1b[H", 1, 1},
      {"\x1b[7H", 7, 1},        {"\x1b[;12H", 1, 12},    {"\x1b[0;0H", 1, 1},
      {"\x1b[99;999H", 25, 80}, {"\x1b[5;10H\x1b[2A", 3, 10}, {"\x1b[5;10H\x1b[B", 6, 10},
      {"\x1b[5;10H\x1b[3C", 5, 13}, {"\x1b[5;10H\x1b[D", 5, 9}, {"\x1b[5;10H\x1b[20D", 5, 1},
      {"\x1b[4;4H\x1b[s\x1b[20;20H\x1b[u", 4, 4},
      {"\x1b[?7h\x1b[3;3H\x1b[=1l", 3, 3},   // private modes are passed over
  };
  for (const Case& c : cases) {
    ScreenModel m = after(c.bytes);
    EXPECT_EQ(m.cursorRow(), c.row) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(m.cursorColumn(), c.column) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(AnsiInterpreter, SgrSwapsTheColourOrderAndResets) {
  struct Case {
    const char* bytes;
    int attr;
  };
  const Case cases[] = {
      {"\x1b[31m", 0x04},          {"\x1b[34m", 0x01},       {"\x1b[1;36m", 0x0B},
      {"\x1b[33;44m", 0x16},       {"\x1b[1;5;37;41m", 0xCF}, {"\x1b[1;31m\x1b[0m", 0x07},
      {"\x1b[1;31m\x1b[m", 0x07},  {"\x1b[1;31m\x1b[22m", 0x04}, {"\x1b[0;1;30m", 0x08},
      {"\x1b[44m\x1b[49m", 0x07},  {"\x1b[1;93m", 0x0E},      {"\x1b[92m", 0x0A},
      // Reverse swaps the colours, brightness and blink stay; concealed takes the background.
      {"\x1b[1;33;44;7m", 0x69}, {"\x1b[7;27m", 0x07},  {"\x1b[8m", 0x00},
      {"\x1b[1;32;41;8m", 0x44},  {"\x1b[8;28m", 0x07},      {"\x1b[7;8m", 0x77},
      {"\x1b[4;7;38;5;200m", 0x70},  // underline and 256 colours: the cell is unsure, below
  };
  for (const Case& c : cases) {
    ScreenModel m = after(std::string(c.bytes) + "x");
    EXPECT_EQ(m.attr(1, 1), c.attr) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(m.terminalAttr(), c.attr);
  }
}

TEST(AnsiInterpreter, ErasesClearTheirPart) {
  const std::string filled = [] {
    std::string s;
    for (int r = 0; r < 25; ++r) s += std::string(80, 'x');
    return s;
  }();
  ScreenModel below = after(filled + "\x1b[10;40H\x1b[J");
  EXPECT_EQ(below.rowText(10), std::string(39, 'x'));
  EXPECT_EQ(below.rowText(11), "");
  EXPECT_EQ(below.rowText(9), std::string(80, 'x'));

  ScreenModel above = after(filled + "\x1b[10;40H\x1b[1J");
  EXPECT_EQ(above.rowText(9), "");
  EXPECT_EQ(above.rowText(10), std::string(40, ' ') + std::string(40, 'x'));
  EXPECT_EQ(above.rowText(11), std::string(80, 'x'));

  ScreenModel all = after(filled + "\x1b[10;40H\x1b[44m\x1b[2J");
  EXPECT_EQ(all.rowText(12), "");
  EXPECT_EQ(all.attr(12, 5), 0x17);
  EXPECT_EQ(all.cursorRow(), 1);  // as ANSI.SYS does
  EXPECT_EQ(all.cursorColumn(), 1);

  ScreenModel lines = after(filled + "\x1b[3;10H\x1b[K\x1b[4;10H\x1b[1K\x1b[5;10H\x1b[2K");
  EXPECT_EQ(lines.rowText(3), std::string(9, 'x'));
  EXPECT_EQ(lines.rowText(4), std::string(10, ' ') + std::string(70, 'x'));
  EXPECT_EQ(lines.rowText(5), "");
}

TEST(AnsiInterpreter, ASequenceSplitAcrossWritesStillActs) {
  ScreenModel m;
  interpretAnsi(m, "ab\x1b[1;3");
  interpretAnsi(m, "3mc\x1b");
  interpretAnsi(m, "[3;5Hd");
  EXPECT_EQ(m.rowText(1), "abc");
  EXPECT_EQ(m.attr(1, 3), 0x0E);
  EXPECT_EQ(m.ch(3, 5), 'd');
}

TEST(AnsiInterpreter, BrokenSequencesAreDroppedAndTextGoesOn) {
  // A control byte breaks a sequence and acts; a sequence with no final byte ends after a
  // bounded length; ESC followed by another letter is passed over.
  ScreenModel m = after("\x1b[12\rA\x1b" "zB\x1b[" + std::string(500, '1') + "C" + "D");
  EXPECT_EQ(m.rowText(1), "ABD");

  ScreenModel many = after("\x1b[" + std::string(40, ';') + "5HX");  // too many parameters
  EXPECT_EQ(many.rowText(1), "X");
}

TEST(AnsiInterpreter, StrippingLeavesOnlyTheText) {
  ScreenModel m;
  EXPECT_EQ(stripAnsi(m, "\x1b[2J\x1b[1;33mHello\x1b[0m \x1b[5;"), "Hello ");
  EXPECT_EQ(stripAnsi(m, "1Hworld\r\n"), "world\r\n");  // the split sequence's end is dropped too
}

TEST(AnsiInterpreter, RandomBytesNeverBreakTheModel) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  // Bytes weighted towards the ones that drive the parser.
  const char interesting[] = "\x1b[;0123456789?HJKmABCDsuf\r\n\b\x0c";
  ScreenModel m;
  for (int round = 0; round < 2000; ++round) {
    std::string chunk;
    for (int i = 0; i < 64; ++i) {
      int b = byte(random);
      chunk.push_back(b < 128 ? interesting[b % (sizeof interesting - 1)] : static_cast<char>(b));
    }
    interpretAnsi(m, chunk);
    ASSERT_GE(m.cursorRow(), 1);
    ASSERT_LE(m.cursorRow(), 25);
    ASSERT_GE(m.cursorColumn(), 1);
    ASSERT_LE(m.cursorColumn(), 80);
  }
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_NE(m.ch(r, c), 0xFF);
}
