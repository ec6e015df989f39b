// The fewest bytes that can change a caller's screen from one picture to another: a lower bound
// that no sequence of the operations BBS terminals share comes in under, so a step's bytes
// measured against it say how much of them is waste.
//
// The operations. Every terminal: a glyph byte (prints the cell at the cursor and steps on,
// wrapping at the end of a row and scrolling at the bottom), CR, LF, BS, TAB. ANSI: ESC[r;cH,
// ESC[nA/B/C/D, ESC[s, ESC[u, ESC[2J, ESC[K, ESC[...m. AVATAR adds ^L (clear, home, attribute
// 3), ^Y c n (c printed n <= 255 times) and the ^V commands (attribute, blink, one step up,
// down, left or right, clear to the end of the line, position); an AVATAR caller's terminal is
// taken to know the ANSI ones too. The bound is taken over every sequence of these, however it
// is ordered.
//
// The argument. Compare the new screen with the old one, cell by cell. A cell is *unchanged*
// when it already shows what it is to show (a blank shows only its background; a cell the
// model is unsure of is taken as showing the right thing, which only lowers the bound). Every
// other cell is a *glyph target* (a non-blank glyph to show) or a *blank target*. Sort each
// byte of any sequence into one of five kinds and bound each kind apart:
//  G  glyph bytes that last write a glyph target. Only a print puts a glyph in a cell, so each
//     glyph target has its own last print: at least glyphBytes(c) each (a UTF-8 session plugs
//     in its own cost). With AVATAR repeats: per glyph, one ^Y (3 bytes) can cover at most 255
//     cells in reading order, so the targets of one glyph cost at least the cheapest cover of
//     them by single prints and 255-cell windows of 3 bytes.
//  B  erases and the prints that last write a blank target. In a row, either each blank target
//     is printed (a byte each), or one clear to the end of that row (ESC[K 3 bytes, ^V^G 2)
//     covers some: min(targets, clear) per row. An AVATAR space repeat touches at most five
//     rows: rows may share one at 3 bytes in groups of up to five.
//  P  cursor moves and every other print (a cell printed and printed again later, an
//     unchanged cell sent again). Take the last prints of the glyph targets in the order they
//     happen; between two of them the bytes of kind P take the cursor from just after the
//     first to the second. A glyph target whose left neighbour (in reading order) is no glyph
//     target cannot be reached by the print before it, so it costs at least the cheapest way
//     there from just after some other glyph target: the shortest path over CR, LF, BS, TAB
//     (1 byte each), AVATAR's single steps (2), ESC[A and ESC[H (3) and prints (a byte, none
//     over a blank target, whose byte is B's), and never more than 4: a position lands anywhere
//     for 4 bytes or more (ESC[5H, ESC[5;9H, ^V^H r c; only ESC[H, at the first cell, for 3), a
//     relative move of more than one cell for 4 or more, and ESC[u (3) either lands a step off
//     at least, or on the target itself, saved there by an ESC[s of its own (3 more). The glyph target reached first comes from the cursor's start
//     instead (anywhere when it is not known). With AVATAR repeats a print may be one step of a
//     repeat and so cost nothing here. Counted in the cells where they end up, scrolling makes
//     no difference to these paths (a line feed in the last row moves the cursor down over the
//     content as any line feed does).
//  A  colour changes. Each distinct attribute the glyph targets need, other than the one the
//     terminal holds, is set by an operation of its own, at least the cheapest one that ends in
//     it from anything else (ANSI: ESC[m to grey 3 bytes, ESC[1m or ESC[5m 4, else 5; AVATAR
//     ^V^B 2 with blink, else 3); each background a blank target needs that none of those
//     attributes has, by one more (ANSI ESC[m 3 for black, 5 else; AVATAR 3). When the
//     terminal's attribute is not known, it may be any of them: the dearest is left out.
//  Clears and scrolls. A sequence that clears the screen is bounded by the clear (ESC[2J 4
//  bytes in any background, AVATAR ^L 1 in attribute 3) plus the bound from a blank screen
//  (cursor and colour unknown). A sequence that scrolls k times (from the last clear, if any)
//  starts from the old screen moved up k rows, k blank rows of any colour coming in; scrolling
//  itself may cost nothing extra (a glyph in the last cell). The bound is the least over no
//  clear and every kind of clear, every k from 0 to 25, and for AVATAR with and without repeats.
#pragma once

#include <cstddef>

#include "doorkit/screen/encoder.h"
#include "doorkit/screen/screen_model.h"

// Bytes one glyph takes on the wire: 1 for code page 437; a UTF-8 session's encoder sends its
// character's length.
using GlyphBytes = int (*)(unsigned char ch);
int cp437GlyphBytes(unsigned char ch);
int utf8GlyphBytes(unsigned char ch);
// The cost of a glyph in the encoding the session chose.
GlyphBytes sessionGlyphBytes();

std::size_t byteBound(const od::kit::ScreenModel& before, const od::kit::ScreenModel& after, od::kit::TerminalMode mode,
                      GlyphBytes glyphBytes = cp437GlyphBytes);
