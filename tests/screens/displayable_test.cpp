// Names made safe to show: control bytes go, code-page-437 letters and lines stay.
#include <gtest/gtest.h>

#include <string>

#include "screens/displayable.h"

TEST(Displayable, ReplacesControlBytesAndColourCodes) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Plain Name", "Plain Name"},
      {"\x1b[2JWiped", "?[2JWiped"},
      {"Bell\x07\x7f", "Bell??"},
      {"\r\nTab\t", "??Tab?"},
      {"Jos\x82 \xB3\xDB\xFF", "Jos\x82 \xB3\xDB\xFF"},  // bytes from 128 up are glyphs
      {"%s%n", "%s%n"},                                  // never a format: printed as text
      {"`black on black`Hidden", "'black on black'Hidden"},  // no colour code from a name
  };
  for (const Case& c : cases) EXPECT_EQ(screens::displayable(c.in), c.out) << c.in;
}

TEST(Displayable, FixedFieldWithoutItsNulStopsAtTheFieldEnd) {
  char field[21];
  std::string spill(21, 'A');
  spill.copy(field, 21);
  EXPECT_EQ(screens::displayable(field, sizeof field), std::string(21, 'A'));
  char shortField[21] = "Zed\x1b";
  EXPECT_EQ(screens::displayable(shortField, sizeof shortField), "Zed?");
}
