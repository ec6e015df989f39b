// Named screens: a sysop's screen file in the door directory (RIP, ANSI or ASCII, the richest the
// caller's terminal understands), else the screen of that name in an art library.
#pragma once

namespace screens {

enum class ScreenKind { Rip, Ansi, Ascii };

// The key that cuts a library screen short, after the line being sent; other keys wait for the
// next question.
constexpr int kSkipKey = ' ';

// Non-zero when something was shown.
int showScreen(const char* name);
// 1 when the library of that kind holds the screen and it was shown.
int showFromLibrary(const char* name, ScreenKind kind);
// Undoes the stored form of one library line, in place.
void unscrambleLine(char* buffer);

}  // namespace screens
