// Whether the sysop's console takes UTF-8, from the locale variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/locale.h"

TEST(Locale, EnvironmentDecidesUtf8) {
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
    EXPECT_EQ(platform::localeIsUtf8(), c.utf8) << c.lang;
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) ::setenv(names[i], saved[i].c_str(), 1);
    else ::unsetenv(names[i]);
  }
}
