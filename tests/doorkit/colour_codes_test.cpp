// Colour names to attribute bytes, as the kit's formatted output reads them.
#include <gtest/gtest.h>

#include "doorkit/screen/colour_codes.h"

using od::kit::parseColourName;

TEST(ColourCodes, NamesGiveThePcAttribute) {
  struct Case {
    const char* name;
    int attr;
  };
  const Case cases[] = {
      {"", 0x07},                          // `` is the default
      {"grey", 0x07},
      {"white", 0x07},
      {"bright white", 0x0F},
      {"Bright White", 0x0F},
      {"BRIGHT RED", 0x0C},
      {"dark cyan", 0x03},
      {"cyan", 0x03},
      {"yellow", 0x0E},                    // bright brown
      {"bright yellow", 0x0E},
      {"dark yellow", 0x06},
      {"brown", 0x06},
      {"bright black", 0x08},
      {"bright Black", 0x08},
      {"magenta", 0x05},
      {"white on blue", 0x17},
      {"blue on white", 0x71},
      {"Blue on grey", 0x71},
      {"black on white", 0x70},
      {"red on white", 0x74},
      {"bright black on white", 0x78},
      {"white on yellow", 0x67},           // a background has no bright form
      {"Bright red flashing", 0x8C},
      {"flashing bright red", 0x8C},
      {"Bright white on flashing red", 0xCF},
      {"red blink", 0x84},
      {"Bright red on blue", 0x1C},
      {"white on Magenta", 0x57},
      {"on blue", 0x17},                   // no foreground named: grey
      {"  bright   green  ", 0x0A},
      {"Brigth cyan", 0x03},               // a misspelt word is passed over
      {"bright", 0x0F},
      {"gray on green", 0x27},
  };
  for (const Case& c : cases) {
    auto attr = parseColourName(c.name);
    ASSERT_TRUE(attr.has_value()) << c.name;
    EXPECT_EQ(*attr, c.attr) << '"' << c.name << '"';
  }
}

TEST(ColourCodes, NamesWithoutAKnownWordAreNotColours) {
  for (const char* name : {"xyzzy", "e.g.", "red-ish", "Hello there"}) EXPECT_FALSE(parseColourName(name)) << name;
}
