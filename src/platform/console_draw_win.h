// Windows only: the door's ANSI output drawn through the console functions, for a console that
// refuses the virtual terminal mode (Windows before 10). Included by the *_win.cpp files and the
// Windows tests alone.
#pragma once

#include <string_view>

namespace platform::win {

// The console whose output writeAll draws this way (nullptr: none); raw mode sets it.
void setDrawnConsole(void* handle);
void* drawnConsole();
// True when handle (a console screen buffer) can be drawn on this way.
bool canDrawOnConsole(void* handle);
// Draws the bytes on the console: text in the console's code page (437, set by raw mode), and
// the sequences the door and its screen files use applied with the console functions: cursor
// position and moves (H f A B C D G d s u), erasing (J K), colours (m: reset, bright, blink,
// reverse, the eight colours of each ground); form feed clears the screen as BBS terminals do.
// Other sequences are passed over. A sequence may be split across calls. False when the
// console is gone.
bool drawOnConsole(void* handle, std::string_view bytes);

}  // namespace platform::win
