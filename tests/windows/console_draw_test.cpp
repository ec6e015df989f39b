// The door's ANSI output drawn through the console functions, as on a console without ANSI
// processing (Windows before 10): read back from a console screen buffer of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/console_draw_win.h"

namespace {

std::string cellsAt(HANDLE buffer, SHORT row, SHORT column, DWORD count) {
  std::string text(count, '\0');
  DWORD got = 0;
  ::ReadConsoleOutputCharacterA(buffer, text.data(), count, COORD{column, row}, &got);
  text.resize(got);
  return text;
}

WORD attributeAt(HANDLE buffer, SHORT row, SHORT column) {
  WORD attribute = 0;
  DWORD got = 0;
  ::ReadConsoleOutputAttribute(buffer, &attribute, 1, COORD{column, row}, &got);
  return attribute;
}

}  // namespace

TEST(WindowsConsoleDraw, PositionsColoursAndClearsLandInTheirCells) {
  // Needs a console: under Wine one on a pseudo-terminal (tests/wine/wine_console_test.cpp runs
  // this case so); Wine's console without one has no screen buffers.
  HANDLE buffer = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE || !platform::win::canDrawOnConsole(buffer)) {
    if (buffer != INVALID_HANDLE_VALUE) ::CloseHandle(buffer);
    GTEST_SKIP() << "no console screen buffer here";
  }
  const WORD grey = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

  // A clear, a position, colours in the shortest form the door sends them, split mid-sequence.
  ASSERT_TRUE(platform::win::drawOnConsole(buffer, "junk\x1b[2J\x1b[3;5HAB\x1b[1;3"));
  ASSERT_TRUE(platform::win::drawOnConsole(buffer, "1mC\x1b[0;44mD\x1b[0m\x1b[2AE\x1b[?25l"));
  EXPECT_EQ(cellsAt(buffer, 0, 0, 4), "    ") << "the clear blanked the screen";
  EXPECT_EQ(cellsAt(buffer, 2, 4, 4), "ABCD");
  EXPECT_EQ(attributeAt(buffer, 2, 4), grey);
  EXPECT_EQ(attributeAt(buffer, 2, 6), FOREGROUND_RED | FOREGROUND_INTENSITY);
  EXPECT_EQ(attributeAt(buffer, 2, 7), grey | BACKGROUND_BLUE);
  EXPECT_EQ(cellsAt(buffer, 0, 8, 1), "E") << "two rows up from the end of ABCD";

  // Erasing to the end of the line, and a form feed clearing the screen.
  ASSERT_TRUE(platform::win::drawOnConsole(buffer, "\x1b[3;6H\x1b[K"));
  EXPECT_EQ(cellsAt(buffer, 2, 4, 4), "A   ");
  ASSERT_TRUE(platform::win::drawOnConsole(buffer, "\fX"));
  EXPECT_EQ(cellsAt(buffer, 0, 0, 2), "X ");
  EXPECT_EQ(cellsAt(buffer, 2, 4, 1), " ");
  ::CloseHandle(buffer);
}
