// Windows only: the bytes a key event of the console stands for, as a caller's terminal would
// send them. Included by the *_win.cpp files and the Windows tests alone.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win {

// A key press (the repeat count aside): cursor and editing keys give their ANSI sequences, ESC
// gives ESC and Ctrl with a letter its control code even where the console leaves the
// character 0, and a character (UTF-16, as the console gives it whatever its input code page)
// gives its byte in code page 437, the door's own; one with no place there gives nothing.
std::string keyEventBytes(const KEY_EVENT_RECORD& key);

}  // namespace platform::win
