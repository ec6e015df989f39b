// Code page 437 on a UTF-8 console.
#include <gtest/gtest.h>

#include "doorkit/terminal/cp437.h"

TEST(Cp437, UpperHalfAndSuitsAsUtf8) {
  EXPECT_EQ(od::kit::cp437ToUtf8(std::string_view("\xDA\xC4\xBF\xB3\xBA\xCD")), "┌─┐│║═");
  EXPECT_EQ(od::kit::cp437ToUtf8(std::string_view("\x03\x04\x05\x06")), "♥♦♣♠");
  EXPECT_EQ(od::kit::cp437ToUtf8(std::string_view("A\r\n\x1b[0m\xFF")), "A\r\n\x1b[0m\u00A0");
}
