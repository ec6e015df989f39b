// Telnet commands and the forms of Enter, as the line delivers them.
#include <gtest/gtest.h>

#include "doorkit/terminal/telnet_decoder.h"

using od::kit::TelnetDecoder;
using namespace std::string_literals;

TEST(TelnetDecoder, LineBytesToKeys) {
  struct Case {
    const char* name;
    std::string line;
    std::string keys;
    bool telnet = true;
  } cases[] = {
      {"plain text", "abc", "abc"},
      {"IAC IAC is one 0xFF", "a\xFF\xFF" "b", "a\xFF" "b"},
      {"WILL ECHO stripped", "\xFF\xFB\x01x", "x"},
      {"DO, DONT, WONT stripped", "\xFF\xFD\x03\xFF\xFE\x22\xFF\xFC\x01y", "y"},
      {"option byte 0xFF is the option, not IAC", "\xFF\xFB\xFFz", "z"},
      {"sub-negotiation stripped", "\xFF\xFA\x18\x00xterm\xFF\xF0k"s, "k"},
      {"IAC IAC inside a sub-negotiation", "\xFF\xFA\x1F\xFF\xFF\x50\xFF\xF0k", "k"},
      {"two-byte commands (NOP, AYT, GA)", "\xFF\xF1\xFF\xF6\xFF\xF9q", "q"},
      {"CR NUL is one Enter", "a\r\0b"s, "a\rb"},
      {"CR LF is one Enter", "a\r\nb", "a\rb"},
      {"bare CR is Enter", "a\rb", "a\rb"},
      {"bare LF is Enter", "a\nb", "a\rb"},
      {"two Enters", "\r\n\r\n", "\r\r"},
      {"CR CR", "\r\r", "\r\r"},
      {"NUL never a key", "\0a\0"s, "a"},
      {"command between CR and LF", "\r\xFF\xF1\n", "\r\r"},
      {"clean channel keeps 0xFF", "a\xFF\xFB" "b", "a\xFF\xFB" "b", false},
      {"clean channel still folds CR LF", "x\r\ny\r\0"s, "x\ry\r", false},
  };
  for (const Case& c : cases) {
    TelnetDecoder decoder(c.telnet);
    EXPECT_EQ(decoder.decode(c.line), c.keys) << c.name;
  }
}

TEST(TelnetDecoder, CommandSplitAcrossReads) {
  TelnetDecoder decoder(true);
  std::string keys = decoder.decode("a\xFF");
  keys += decoder.decode("\xFB");
  keys += decoder.decode("\x01" "b\r");
  keys += decoder.decode("\n" "c");
  EXPECT_EQ(keys, "ab\rc");
}
