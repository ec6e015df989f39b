// Code page 437 and Unicode: the one table of the program. UTF-8 callers, the sysop's UTF-8
// console and the standings web page all show code-page-437 bytes through it, and the keys a
// UTF-8 terminal sends come back to code page 437 through it.
#pragma once

#include <string>
#include <string_view>

namespace od::kit {

// The character a BBS terminal draws for the byte: the upper half as code page 437 has it, and
// below 0x20 and at 0x7F the glyphs of the IBM PC (smileys, suits, arrows, the house). NUL draws
// nothing: a blank.
char32_t cp437Unicode(unsigned char byte);

// The byte of code page 437 that shows this character as text: ASCII 0x20 to 0x7E as itself,
// the upper half's characters as their byte; -1 for every other character. The glyphs of the
// control bytes (U+2665 and its kin) give -1 too: as a key, their byte would be a Ctrl key.
int cp437FromUnicode(char32_t character);

// A one-column ASCII stand-in for the byte's glyph when that glyph is one Unicode gives an
// ambiguous East Asian width (the box lines, the suits, most blocks, arrows, accented and Greek
// letters): terminals set for East Asian text draw those two columns wide. 0 for every other
// byte, whose glyph every terminal draws one column wide.
char narrowStandIn(unsigned char byte);

// The UTF-8 bytes of a character.
void appendUtf8(std::string& out, char32_t character);

// The UTF-8 form of the glyph the byte draws.
std::string cp437GlyphUtf8(unsigned char byte);

// A code-page-437 stream as a BBS terminal shows it, in UTF-8: the bytes a terminal acts on
// (NUL, BEL, BS, TAB, LF, FF, CR, ESC) stay themselves, and so escape sequences pass whole;
// every other byte becomes its glyph.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace od::kit
