// The door kit: every operation the game uses to talk to the caller and the local console.
//
// The game calls only what is declared here. Inside, the kit keeps one 80x25 model of the
// caller's screen (doorkit/screen/screen_model.h), one writer that changes it and sends the bytes for
// the caller's terminal (ANSI, AVATAR or plain text), and one terminal backend (stdio, socket,
// local console or an in-memory terminal for tests; doorkit/terminal/terminal.h).
//
// Rows and columns count from 1. Text is code page 437, in the model, in every file and in the
// keys the program gets; a caller whose terminal shows UTF-8 is sent each character as its
// Unicode character and types UTF-8, which the kit turns into code page 437. Back-quoted colour names inside the
// text given to _od_printf ("`bright cyan`", "`white on blue`", "``") change the colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "doorkit/session/control.h"
#include "doorkit/terminal/key_codes.h"

namespace od {

// Size of the buffer od_save_screen fills: 80 x 25 cells of character and attribute, plus the
// cursor row, cursor column, attribute, and two bytes of format marker.
constexpr int kScreenBufferSize = 4005;


// Raised by od_exit when the kit runs inside a test harness (see setExitThrows in doorkit/session.h); a real
// run ends the process instead.
struct DoorExit {
  int errorLevel;
};

// --- Start and end --------------------------------------------------------------------------

// Takes the kit's own options from the command line (-N n, -L, -D path, -P dir, -H n, -?);
// everything else is left for the program. "-?" (or "/?") prints the list of options and ends.
void od_parse_cmd_line(const std::vector<std::string>& args);
// Reads the drop file (unless local) and the configuration file, opens the terminal.
void od_init();
// Runs the before-exit callback once, restores the terminal, ends with the error level.
[[noreturn]] void od_exit(int errorLevel, bool hangUp);

// --- Output ---------------------------------------------------------------------------------

// printf-style text with back-quoted colour names; \n moves down, \r to column 1. The names are
// read after formatting; od_control.colourChar, when set, takes the backquote's place. A name
// the kit does not know is dropped unseen; a code character without its partner is text.
void _od_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text that may hold ANSI sequences; the kit interprets them into its model and sends them
// (AVATAR callers get them as they are, plain callers only the text). remoteEcho false: local
// console only, so nothing happens unless the kit runs on the local console alone.
void od_disp_emu(const char* text, bool remoteEcho);
void od_disp_str(const char* text);
void od_putch(char ch);
void od_repeat(char ch, int count);
void od_clr_scr();
// The caller's screen may no longer show what the kit sent (line noise, another program, a
// resized window): every cell, the cursor and the colour count as unknown, so the next frame
// sends the whole screen and not only what changed. Every explicit repaint (a Redraw key) calls
// it before drawing.
void od_forget_screen();
void od_clr_line();                // from the cursor to the end of the line
// Plain-text callers cannot be positioned: nothing is sent and the model's cursor stays where
// the caller's really is.
void od_set_cursor(int row, int column);
void od_set_color(int foreground, int background);
void od_set_attrib(int attribute);  // 0..255; anything else leaves the colour
// One cell for od_paint_cells. A blank with anyForeground needs only its background colour and
// blink bit (a space's foreground cannot be seen).
struct PaintCell {
  int row = 1;
  int column = 1;
  unsigned char ch = ' ';
  unsigned char attribute = 0x07;
  bool anyForeground = false;
};
// Puts these cells on the screen in whatever order costs the caller the fewest bytes, skipping
// those it already shows; the colour stays as it was, the cursor is left somewhere among the
// cells. Plain-text callers get the characters in the order given, as text.
void od_paint_cells(const PaintCell* cells, int count);
// A piece drawn in one go, such as a window and the text put in it: what is drawn between
// od_compose_begin and od_compose_end reaches the caller at od_compose_end as the cells that
// changed, row by row in reading order, so a cell drawn over within the piece goes out once and
// its text arrives in one piece. The cursor and colour end as the piece left them. Plain-text
// callers get their text as it comes. Pairs nest; read no input in between. Inside the frame of
// a reply (od_init turns frames on: everything drawn between two waits for the caller goes out
// as one change, see doorkit/screen/frame.h) the piece goes out with the rest of the frame.
void od_compose_begin();
void od_compose_end();
// A frame with the eight box characters from (left, top) to (right, bottom), in the current
// colour, its inside blanked. False when the corners are off the screen or not apart.
bool od_draw_box(int left, int top, int right, int bottom);
// Shows a screen file. With an extension: that file. Without: the .RIP, .ANS or .ASC file that
// suits the caller, found case-insensitively. Returns non-zero when something was shown.
int od_send_file(const char* path);

// --- Windows and the saved screen -----------------------------------------------------------

// A framed window with a title; the cells under it come back with od_window_remove.
void* od_window_create(int left, int top, int right, int bottom, const char* title,
                       int borderColour, int titleColour, int insideColour, int reserved);
bool od_window_remove(void* window);
bool od_save_screen(void* buffer);     // kScreenBufferSize bytes
// Sends only the cells that differ from the caller's screen. False for a buffer od_save_screen
// did not fill, and for plain-text callers, whose screen cannot be put back.
bool od_restore_screen(void* buffer);

// --- Input ----------------------------------------------------------------------------------

// The next key; without waiting, 0 when there is none.
int od_get_key(bool wait);
// The next key without taking it (it stays for the next read); 0 when there is none.
int od_peek_key();
// Waits for one of the keys in the list (case ignored) and returns the list's character.
char od_get_answer(const char* keys);
// One line of at most maxLength characters, codes lowest..highest; Enter ends it.
void od_input_str(char* buffer, int maxLength, unsigned char lowest, unsigned char highest);
// One line of text (a name, a subject) of at most maxLength characters: the bytes
// kit::cp437TextByte lets in, letters past ASCII included; Enter ends it.
void od_input_text(char* buffer, int maxLength);
void od_clear_keybuffer();

// --- Pop-up menu and full-screen editor -------------------------------------------------------

// A boxed menu with its top-left corner at (column, row), moved left or up as far as it needs to
// stay on the screen. items holds the entries separated by '|'; a '^' marks the character after
// it as the entry's hot key. The caller moves a highlight bar with the cursor keys (wrapping
// round at either end) and picks with Enter or a hot key (case ignored). Returns the 1-based
// entry chosen, 0 when the caller leaves with ESC. The screen under the menu comes back when it
// closes. Plain-text callers get no menu: 0 at once. level and flags are the calling form's menu
// level and option bits, kept for the same calls.
int od_popup_menu(const char* title, const char* items, int column, int row, int level, unsigned flags);

// The editing area of od_multiline_edit, inclusive, rows and columns from 1.
struct EditArea {
  int left;
  int top;
  int right;
  int bottom;
};
// Called when the caller asks for the editor's menu (Ctrl-Z or ESC): 1 ends editing, 0 goes on.
// The buffer holds the text as it stands while it runs; the callback may change it (an abort
// empties it) and may draw over the screen: the area is put right when it returns 0.
using EditMenuCallback = int (*)();
// Full-screen editing of a NUL-terminated text in place, in the current colour: buffer holds at
// most size - 1 characters and its NUL, and a key that would need more is refused with a beep.
// Lines end in CR LF in the buffer. textFormat selects the kit's text format: 1, a CR LF at the
// end of every line as shown (words wrapped at the area's width), unless the text would then
// not fit, when only the caller's own line breaks are kept; any other value, only those. The
// text in the buffer at the start is shown, the cursor on its first character. Returns when menu
// returns 1 (or when no menu is given, at Ctrl-Z or ESC). For plain-text callers and an area that
// is not on the screen it returns at once, the buffer as it was.
void od_multiline_edit(char* buffer, std::size_t size, EditArea area, int textFormat, EditMenuCallback menu);

// --- Other ----------------------------------------------------------------------------------

void od_log_write(const char* line);
void od_sleep(int milliseconds);
void od_set_statusline(int setting);

}  // namespace od
