// The fewest bytes that can change a caller's screen from one picture to another: a lower bound
// that no sequence of the operations BBS terminals share comes in under, among the sequences
// that leave alone the cells that are to stay as they are (a cell that looks the same before
// and after never looks otherwise on the way; the door's writer sends nothing else). A step's
// bytes measured against it say how much of them is waste.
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
//     in its own cost). With AVATAR repeats: one ^Y (3 bytes) prints one glyph in one colour
//     over at most 255 cells in reading order, and passes over no cell that stays unless that
//     cell shows the same already; so the targets of one glyph and colour cost at least the
//     cheapest cover of them by single prints and such windows of 3 bytes.
//  B  erases and the prints that last write a blank target. In a row, each blank target is
//     printed (a byte each), or a clear to the end of that row (ESC[K 3 bytes, ^V^G 2) covers
//     some; no clear starts before a glyph that stays, so the blank targets before the last of
//     those are printed: those plus min(the others, clear) per row. An AVATAR space repeat (255
//     cells at most, in one colour: over no glyph that stays, nor blanks that stay in two
//     backgrounds) may cover the blank targets of a few rows at 3 bytes.
//  G and B together, with AVATAR repeats: the targets in reading order fall into runs of one
//     glyph and colour or of blanks of one background. Each write over several cells (2 bytes at
//     least, 255 cells at most) ends with its pieces, one and one more for each later write that
//     splits one, and each write splits at most one; a print ends as one cell. So W such writes
//     and S prints leave at most 2W + S - 1 pieces of the first kind, and a run none of them
//     reaches is printed cell by cell. The least over how many of the longest runs they reach
//     bounds G and B together; beside it only A is counted (the P bytes may be those writes).
//  P and A against the runs of colour: of the writes (prints, repeats, clears of part of a
//     row) in the order they happen, one that starts where the one before left the cursor, in
//     the same colour, goes on from it; any other comes after a byte at least that is no write.
//     Writes that go on from each other make a stream of one colour over one stretch, and as
//     for the pieces, s streams leave at most 2s - 1 stretches of one colour: the targets in
//     reading order need c of them at least (a glyph in its colour, a blank in any of its
//     background), so P and A are at least (c - 1) / 2, beside G and B or both together.
//  P  cursor moves and every other print (a cell printed and printed again later, an
//     unchanged cell sent again). Take the last prints of the glyph targets in the order they
//     happen; between two of them the bytes of kind P take the cursor from just after the
//     first to the second. A glyph target whose left neighbour (in reading order) is no glyph
//     target cannot be reached by the print before it, so it costs at least the cheapest way
//     there from just after some other glyph target, each step at its exact price: CR, LF, BS,
//     TAB 1 byte, a print 1 byte over a target (none over a blank target, whose byte is B's)
//     and over a cell that stays the bytes of its own glyph, sent again as it is, AVATAR's single
//     steps 2, ESC[nA/B/C/D 3 for one cell and 3 more than the count's digits for more,
//     ESC[r;cH as written with the numbers that mean 1 left out (ESC[H 3 bytes, ESC[5H 4,
//     ESC[25;80H 8), and ^V^H r c 4. A restore (ESC[u, 3 bytes) goes back to a spot saved
//     by an ESC[s (3 bytes) that may serve many: over every choice of saved spots, the least
//     is bounded by a feasible dual of that facility problem (each target's share at most its
//     way without restores, and for every spot, the shares above 3 plus the way from it add
//     up to at most 3). A spot saved before the change serves for nothing more. The glyph
//     target reached first comes from the cursor's start instead (anywhere when it is not
//     known). After the last of them, the cursor goes on to where it is to be left (a prompt
//     keeps it where input goes), when that is known: one more place to come to.
//     A blank target before a glyph that stays in its row is printed (no clear reaches it),
//     so it is come to as a glyph target is: its last print is one more in the chain, in any
//     colour of its background, and a print over it on the way is a byte. With repeats, only
//     where the cell before it stays showing what no repeat that writes a target passes, so
//     that whatever writes it last starts there.
//     Each place is come to once and each place left (the start, just after each glyph target)
//     is left once, toward the next: the ways make an assignment of the places left to the
//     places come to, bounded from below by any shares u (of places come to) and v (of places
//     left) with u_j + v_i at most the way from i to j: the shares above for u, none for a
//     glyph target the print before reaches, and for v the least, over the places come to other
//     than i, of the way there less its share. A restore reaches any place from any place left
//     at the same price, so v is at most a lift L taken into the shares of the restores (their
//     sums are checked with every share L higher, and u is what is left without it). Any L
//     from 0 to 3 holds; the bound takes the better of 0 and 2.
//     With AVATAR repeats a print may be one step of a repeat paid for with the glyphs or the
//     blanks: one that last writes a target of its glyph and colour, so over a cell that stays
//     only where some target shows what that cell shows (or a blank of its background); there
//     it costs nothing here, over any other cell that stays a byte. A repeat that last writes
//     no target is a move of 3 bytes over cells that stay showing one thing, and targets.
//     Counted in the cells where they end up, scrolling makes no difference to these paths (a
//     line feed in the last row moves the cursor down over the content as any line feed does);
//     only the saved spot, a place on the screen, is then one of two.
//  A  colour changes. Each distinct attribute the glyph targets need, other than the one the
//     terminal holds, is entered by an operation of its own, at least the shortest into it
//     from an attribute the terminal may hold just before: the start, another one needed, one
//     in a background only blanks need, or else from anything with that one's setting on top
//     (ANSI: the shortest SGR, a reset written as an empty first parameter; AVATAR ^V^A a 3,
//     ^V^B 2 onto the same attribute, or the ANSI one). Each background a blank target needs
//     that none of those attributes has takes one more (ANSI ESC[m 3 for black, 5 else;
//     AVATAR 3). When the terminal's attribute is not known, it may be any of them: the
//     dearest is left out.
//  P and A together, colours followed. The bound takes the larger of P + A above and this:
//     the same ways between glyph targets, in states of a cell and the colour the terminal
//     holds, every colour change on the way at its price (the shortest, through any other
//     attributes), and a print on the way over a cell that stays allowed only in a colour that
//     shows it as it is (its own; for a blank, any of its background). A print over a blank
//     target in a colour of another background is not its last: a byte. Attributes that only
//     cells that stay have, past the few most used, are stood for by one state per background
//     (the cheapest change into and out of any of it). A glyph target after one of another
//     colour is an entry too (a colour change comes between). With AVATAR repeats, prints on
//     the way cost nothing but still only over cells they leave alone. Each colour the glyph
//     targets need, other than the one the terminal starts in, is come to from a place of
//     another colour at least once, so the chain crosses into it: a share of that (up to the
//     cheapest change into it) is counted once and taken off every change into it on the way
//     (a Lagrangian share of the assignment; not after a clear, where it lowered the bound).
//  Clears and scrolls. A sequence that clears the screen is bounded by the clear (ESC[2J 4
//  bytes in any background, AVATAR ^L 1 in attribute 3) plus the bound from a blank screen
//  (cursor and colour unknown). A sequence that scrolls k times (from the last clear, if any)
//  starts from the old screen moved up k rows, k blank rows of any colour coming in. Each
//  scroll takes a byte of its own, a line feed in the last row or the print that wraps past its
//  end; that print writes the first cell of the row coming in, a different one of the last k
//  rows each time, and may be the last print of a target there. So without repeats (one ^Y
//  may scroll several times) the scrolls are at least k bytes of kind P, less the targets in
//  the first column of the last k rows. The bound is the least over no
//  clear and every kind of clear, every k from 0 to 25, and for AVATAR with and without repeats.
//  After a clear, every glyph is a target whatever k is, and the more rows scroll in (any
//  blank), the fewer blank targets and the dearer each way on (a print over a blank that stays
//  costs a byte and wants its background, over a blank target it costs none): the way with its
//  colours followed, bounded without a scroll, is a floor for every k. Without a clear, a way
//  that scrolls has its colours followed only while it is the least of all.
// Where it is still loose: a print on the way over a target costs 1 byte whatever it shows;
// the order the last prints happen in is relaxed to an assignment, so a print on the way over a
// target in another colour is taken to be printed again later without that being checked; restores
// and the end are bounded colour-blind; after a clear, the way with its colours
// followed is bounded once for every scroll (as if no row had scrolled in, and the saved spot
// not known); with AVATAR repeats, a repeat paid for with the glyphs may carry the cursor over
// any target in any colour, and the writes that glyphs and blanks take together are counted
// apart from the moves and colours between them.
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
