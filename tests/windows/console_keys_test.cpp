// The console's key events as the bytes a caller's terminal sends: ESC and Ctrl-Z, which the
// console may give with the character 0, and letters beyond ASCII in code page 437.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/console_keys_win.h"

TEST(WindowsConsoleKeys, KeyEventsGiveTheBytesOfACallersTerminal) {
  struct Case {
    const char* name;
    WORD key;
    wchar_t character;
    DWORD state;
    std::string bytes;
  };
  const Case cases[] = {
      {"ESC with the character 0", VK_ESCAPE, 0, 0, "\x1b"},
      {"ESC with its character", VK_ESCAPE, 0x1b, 0, "\x1b"},
      {"Ctrl-Z with the character 0", 'Z', 0, LEFT_CTRL_PRESSED, "\x1a"},
      {"Ctrl-Z with its character", 'Z', 0x1a, RIGHT_CTRL_PRESSED, "\x1a"},
      {"AltGr with a letter is no control key", 'Q', 0, LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED, ""},
      {"a plain letter", 'A', L'a', 0, "a"},
      {"U umlaut in code page 437", 0xBA, L'\u00DC', 0, "\x9A"},
      {"e acute in code page 437", 0xBA, L'\u00E9', 0, "\x82"},
      {"a box line in code page 437", 0, L'\u2500', 0, "\xC4"},
      {"a letter with no place in 437", 0, L'\u20AC', 0, ""},
      {"a CJK letter", 0, L'\u6D77', 0, ""},
      {"the cursor up", VK_UP, 0, 0, "\x1b[A"},
      {"Delete", VK_DELETE, 0, 0, "\x7f"},
      {"Shift alone", VK_SHIFT, 0, SHIFT_PRESSED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KEY_EVENT_RECORD key{};
    key.bKeyDown = TRUE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = c.key;
    key.uChar.UnicodeChar = c.character;
    key.dwControlKeyState = c.state;
    EXPECT_EQ(platform::win::keyEventBytes(key), c.bytes);
  }
}
