// The one table of code page 437 and Unicode: the glyphs of every byte, the way back for typed
// characters, and a stream shown as a BBS terminal shows it.
#include <gtest/gtest.h>

#include "doorkit/terminal/cp437.h"

using od::kit::cp437FromUnicode;
using od::kit::cp437ToUtf8;
using od::kit::cp437Unicode;

TEST(Cp437, EveryByteHasItsGlyph) {
  EXPECT_EQ(cp437ToUtf8(std::string_view("\xDA\xC4\xBF\xB3\xBA\xCD\xB0\xDB\xDF")), "┌─┐│║═░█▀");
  EXPECT_EQ(cp437ToUtf8(std::string_view("\x01\x02\x03\x04\x05\x06\x0E\x0F\x10\x11\x18\x19\x1A\x1E\x7F")),
            "☺☻♥♦♣♠♫☼►◄↑↓→▲⌂");
  EXPECT_EQ(cp437ToUtf8(std::string_view("\x82\x81\xA5\xE1\x9C\xFF")), "éüÑß£\u00A0");
  // What a terminal acts on passes as it is, escape sequences whole.
  EXPECT_EQ(cp437ToUtf8(std::string_view("A\r\n\b\t\a\x0C\x1b[0m\0", 12)), std::string("A\r\n\b\t\a\x0C\x1b[0m\0", 12));
  EXPECT_EQ(od::kit::cp437GlyphUtf8(0x0D), "♪") << "a glyph, where a byte is drawn";
  EXPECT_EQ(cp437Unicode(0), U' ');
}

TEST(Cp437, TypedCharactersComeBackToTheirByte) {
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b == 0x7F) continue;
    EXPECT_EQ(cp437FromUnicode(cp437Unicode(static_cast<unsigned char>(b))), b) << b;
  }
  // None for what the code page lacks, for controls, and for the glyphs of the control bytes,
  // which as keys would be Ctrl keys.
  for (char32_t c : {U'\u20AC', U'\u011F', U'\U0001F600', U'\u0085', U'\u0000', U'\u007F', U'\u2665', U'\u263A', U'\u2302'})
    EXPECT_EQ(cp437FromUnicode(c), -1) << static_cast<unsigned>(c);
}

// Text from a UTF-8 editor or BBS becomes code page 437 only when it is UTF-8 beyond doubt and
// every character has its byte; anything else is left byte for byte.
TEST(Cp437, Utf8TextBecomesCodePage437WhenItAllFits) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"letters past ASCII", "Z\xC3\xBCrich Caf\xC3\xA9", "Z\x81rich Caf\x82"},
      {"decomposed", "Jose\xCC\x81", "Jos\x82"},
      {"ASCII alone", "Plain BBS\r\n", "Plain BBS\r\n"},
      {"code page 437 already", "Z\x81rich Caf\x82", "Z\x81rich Caf\x82"},
      {"CP437 bytes that start a UTF-8 sequence", "\xC3\xC4\xC4", "\xC3\xC4\xC4"},
      {"a character code page 437 lacks", "Z\xC3\xBCrich \xE2\x82\xAC", "Z\xC3\xBCrich \xE2\x82\xAC"},
      {"an accent the letter has no form with", "E\xCC\x80", "E\xCC\x80"},
      {"cut short at the end", "Caf\xC3", "Caf\xC3"},
      {"overlong", "\xC0\xA9", "\xC0\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(od::kit::utf8TextToCp437(c.text), c.expected) << c.name;
}

TEST(Cp437, CaseFoldsTheAccentedPairs) {
  // Ç/ç Ü/ü É/é Ä/ä Å/å Æ/æ Ö/ö Ñ/ñ, then letters with no capital in the code page.
  EXPECT_EQ(od::kit::cp437UpperCase("\x87\x81\x82\x84\x86\x91\x94\xA4" "az\x83\x98"),
            "\x80\x9A\x90\x8E\x8F\x92\x99\xA5" "AZ\x83\x98");
  EXPECT_TRUE(od::kit::cp437EqualNoCase("jOS\x90", "Jos\x82"));
  EXPECT_FALSE(od::kit::cp437EqualNoCase("Jos\x82", "Jose"));
  EXPECT_FALSE(od::kit::cp437EqualNoCase("Jos", "Jos\x82"));
}
