// Code page 437 on a UTF-8 console.
#include <gtest/gtest.h>

#include <cstdlib>

#include "doorkit/cp437.h"

TEST(Cp437, UpperHalfAndSuitsAsUtf8) {
  EXPECT_EQ(od::kit::cp437ToUtf8(std::string_view("\xDA\xC4\xBF\xB3\xBA\xCD")), "┌─┐│║═");
  EXPECT_EQ(od::kit::cp437ToUtf8(std::string_view("\x03\x04\x05\x06")), "♥♦♣♠");
  EXPECT_EQ(od::kit::cp437ToUtf8(std::string_view("A\r\n\x1b[0m\xFF")), "A\r\n\x1b[0m\u00A0");
}

TEST(Cp437, LocaleDecidesUtf8) {
  struct Case {
    const char *all, *ctype, *lang;
    bool utf8;
  } cases[] = {
      {"", "", "en_US.UTF-8", true},
      {"", "C.utf8", "C", true},
      {"C", "", "en_US.UTF-8", false},  // LC_ALL wins
      {"", "", "", false},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  for (const Case& c : cases) {
    ::setenv("LC_ALL", c.all, 1);
    ::setenv("LC_CTYPE", c.ctype, 1);
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(od::kit::localeIsUtf8(), c.utf8) << c.lang;
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) ::setenv(names[i], saved[i].c_str(), 1);
    else ::unsetenv(names[i]);
  }
}
