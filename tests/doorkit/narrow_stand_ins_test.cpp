// The one-column stand-ins for terminals that draw the characters of ambiguous East Asian width
// two columns wide: every glyph such a terminal would draw wide has one, no other glyph has, and
// the encoders send them, repeats included, in place of the characters.
#include <gtest/gtest.h>

#include "doorkit/screen/encoder.h"
#include "doorkit/terminal/cp437.h"
#include "support/terminal_answers.h"

using od::kit::Charset;
using od::kit::TerminalMode;

TEST(NarrowStandIns, EveryGlyphDrawnWideHasAnAsciiStandIn) {
  for (int b = 0; b <= 0xFF; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char standIn = od::kit::narrowStandIn(byte);
    // The diamond is narrow, but stands in with its fellow suits.
    EXPECT_EQ(standIn != 0, b == 0x04 || drawnWideInEastAsianText(od::kit::cp437Unicode(byte))) << b;
    if (standIn) {
      EXPECT_TRUE(standIn > 0x20 && standIn < 0x7F) << b;
    }
  }
}

TEST(NarrowStandIns, EncodersSendThemInPlaceOfTheCharacters) {
  const auto& ansi = od::kit::encoderFor(TerminalMode::Ansi, Charset::Utf8Narrow);
  std::string out;
  for (unsigned char ch : {0xDA, 0xC4, 0xBF, 0xB3, 0xCD, 0x03, 0x04, 0x05, 0x06, 0xDB, 0x82, 0xB0, 0x01, 0x41})
    ansi.glyph(out, ch);
  EXPECT_EQ(out, "+-+|=HDCS#e\xE2\x96\x91\xE2\x98\xBA" "A") << "the light shade and the smiley are narrow";
  EXPECT_EQ(ansi.glyphLength(0xC4), 1u);
  EXPECT_EQ(ansi.glyphLength(0xB0), 3u);
  // AVATAR repeats the stand-in's byte, never the code-page-437 byte.
  EXPECT_EQ(od::kit::encoderFor(TerminalMode::Avatar, Charset::Utf8Narrow).repeat(0xC4, 10), "\x19-\x0A");
  EXPECT_EQ(od::kit::encoderFor(TerminalMode::Avatar, Charset::Utf8).repeat(0xC4, 10), "");
  EXPECT_EQ(od::kit::encoderFor(TerminalMode::Avatar, Charset::Cp437).repeat(0xC4, 10), "\x19\xC4\x0A");
}
