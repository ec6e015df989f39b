// A small ANSI interpreter: the bytes of an ANSI stream (screen files, od_disp_emu text) applied
// to a screen model as a caller's ANSI terminal applies them.
//
// Followed: cursor moves ESC[r;cH ESC[r;cf ESC[nA/B/C/D, ESC[nG (column) ESC[n` (column)
// ESC[nd (row), ESC[s/ESC[u (cursor) and ESC 7/ESC 8 (cursor and rendition), ESC D, ESC E,
// ESC M (index, next line, reverse index); erasing ESC[nJ (0 below, 1 above, 2 all and home, as
// ANSI.SYS does), ESC[nK, ESC[nX; editing ESC[n@ ESC[nP ESC[nL ESC[nM; scrolling ESC[nS ESC[nT
// and the region ESC[t;br; ESC c (reset); ESC[...m with reset, bright, blink, reverse,
// concealed and their resets, the colours in ANSI order and the aixterm bright foregrounds.
// Passed over because they change no cell: cursor visibility and keypad modes (ESC[?25h/l,
// ESC[?1h/l, ESC[?12h/l), status requests (ESC[6n, ESC[c).
//
// Anything else, a sequence the model cannot follow, leaves it unsure of every cell: they are
// marked so and sent again by the next paint over them, and the cursor and colour count as
// unknown. SGR modes it does not model (underline, italics, 256 colours) mark the cells drawn
// under them unsure.
//
// Bytes below 0x20: CR, LF, BS, TAB and BEL act, form feed clears the screen as BBS terminals
// do, NUL shows nothing, ESC starts a sequence; every other one is drawn as its code page 437
// glyph, as BBS terminals (SyncTERM, NetRunner and the DOS ones) draw them. (For AVATAR callers
// the writer blanks ^V and ^Y before they get here.)
//
// A sequence may be split across calls. Parameters are kept in a fixed space and a sequence
// longer than any real one is ignored when its final byte comes, so no input can overrun.
#pragma once

#include <string>
#include <string_view>

#include "doorkit/screen/screen_model.h"

namespace od::kit {

// Applies the bytes to the model. The model's terminal attribute follows the stream's colours.
void interpretAnsi(ScreenModel& model, std::string_view bytes);

// Feeds one byte of an ANSI stream to a parser state; true when the byte is text outside any
// sequence (a glyph, or a control byte that acts), false when it belongs to a sequence.
bool ansiText(EscapeState& state, unsigned char byte);

// The text of an ANSI stream with its escape sequences taken out, for callers whose terminal
// does not understand them. Keeps the partial-sequence state in the model's escape state, so a
// sequence split across calls is taken out whole.
std::string stripAnsi(ScreenModel& model, std::string_view bytes);

}  // namespace od::kit
