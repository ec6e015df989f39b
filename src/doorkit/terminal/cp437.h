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

// The bytes a typed line takes as text, the one rule of every line prompt: code page 437 from
// the blank up, so that letters past ASCII (é, ü, ñ, typed as such by CP437 and UTF-8 callers
// alike) belong in names, subjects and messages. DEL is a Backspace key, and 255 would show as a
// blank.
bool cp437TextByte(int key);

// Case in code page 437: ASCII's letters and the eight accented letters code page 437 has in
// both cases (Ç/ç, Ü/ü, É/é, Ä/ä, Å/å, Æ/æ, Ö/ö, Ñ/ñ). Every other byte is its own capital.
unsigned char cp437Upper(unsigned char byte);
std::string cp437UpperCase(std::string_view text);
bool cp437EqualNoCase(std::string_view a, std::string_view b);

// The byte of the letter that base followed by a combining accent makes (e and U+0301 make é,
// 0x82), as its precomposed form; -1 when code page 437 has no such letter.
int cp437Composed(char32_t base, char32_t mark);

// Text that may be UTF-8, as code page 437: a text that decodes as UTF-8 and holds at least one
// multi-byte sequence, all of whose characters code page 437 has (a letter and a combining accent
// after it counting as the composed letter), comes back as those bytes. Any other text comes back
// as it is: CP437 text with bytes past ASCII is almost never valid UTF-8.
std::string utf8TextToCp437(std::string_view text);

// What a byte past ASCII begins in UTF-8: how many continuation bytes follow (0: it begins no
// character, being a continuation byte, C0, C1 or F5 to FF), the character's bits it holds, and
// the range its first continuation byte must lie in, which rules out overlong forms (E0, F0),
// surrogates (ED) and code points past U+10FFFF (F4). Every later continuation byte is 80 to BF.
struct Utf8Lead {
  int continuations = 0;
  char32_t bits = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};
Utf8Lead utf8Lead(unsigned char byte);

// The UTF-8 bytes of a character.
void appendUtf8(std::string& out, char32_t character);

// The UTF-8 form of the glyph the byte draws.
std::string cp437GlyphUtf8(unsigned char byte);

// A code-page-437 stream as a BBS terminal shows it, in UTF-8: the bytes a terminal acts on
// (NUL, BEL, BS, TAB, LF, FF, CR, ESC) stay themselves, and so escape sequences pass whole;
// every other byte becomes its glyph.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace od::kit
