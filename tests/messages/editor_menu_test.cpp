// The editor's menu and the colour help as a caller meets them: the help's lines with the colour
// names shown as text, where they stand in the window, and the screen given back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "doorkit/od.h"
#include "messages/editor_menu.h"
#include "messages/message_body.h"
#include "screens/shown_text.h"
#include "support/door_harness.h"

TEST(ColourHelp, PlainCallersGetTheLinesWithTheNamesAsText) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.keys(" ");
  EXPECT_EQ(door.run([] { messages::showColourHelp(); }), -1);
  const std::string shown = shownText(door.sent());
  for (const char* line : {
           "Color Help Screen\n\r (Note: you may not be able to see colors, but others will)\n\r",
           "   If you want to use COLORS in your messages, just enclose the \n\r",
           " following color names in back-quotes (e.g. `red`) within your message.\n\r",
           "          `[Modifier] [Foreground] on [Modifier] [Background]`.\n\r",
           "Foreground Colors\n\r       ",
           "  Black     Blue      Green   \n\r",
           "Background Colors          Black     Blue      Green   \n\r",
           "Color Modifiers  Bright    Dark    Flashing\n\r",
           "Some Examples       `Blue on grey` `Bright red on blue`\n\r",
           "  `Bright white on flashing red`\n\r",
       }) {
    EXPECT_NE(shown.find(line), std::string::npos) << testing::PrintToString(line) << "\n" << shown;
  }
  EXPECT_NE(shown.find("Press any key to continue"), std::string::npos);
  EXPECT_EQ(od::od_control.colourChar, 0);
}

TEST(ColourHelp, WindowForAnsiCallersAndTheScreenBackAfterwards) {
  DoorHarness door;
  od::od_set_cursor(5, 1);
  od::_od_printf("`yellow on blue`something underneath");
  const std::string before = door.screenText();
  std::string during;
  unsigned char blackCell = 0, yellowCell = 0;
  // The screen as the caller sees it when pressing the key that ends the help.
  door.terminal().setOnKey([&](char) {
    during = door.screenText();
    blackCell = door.attr(10, 7);
    yellowCell = door.attr(12, 27);
  });
  door.keys(" ");
  EXPECT_EQ(door.run([] { messages::showColourHelp(); }), -1);
  EXPECT_NE(during.find("Color Help Screen"), std::string::npos) << during;
  EXPECT_NE(door.screenText(), during);
  EXPECT_EQ(door.screenText(), before);
  EXPECT_EQ(door.attr(5, 1), 0x1E);

  std::string rows[26];
  std::size_t at = 0;
  for (int r = 1; r <= 25; ++r) {
    std::size_t end = during.find('\n', at);
    rows[r] = during.substr(at, end - at);
    at = end + 1;
  }
  EXPECT_EQ(rows[4].substr(4, 40), " following color names in back-quotes (e");
  EXPECT_EQ(rows[6].substr(4, 20), "          `[Modifier");
  EXPECT_EQ(rows[9].substr(11, 17), "Foreground Colors");
  EXPECT_EQ(rows[9].substr(46, 17), "Background Colors");
  EXPECT_EQ(rows[15].substr(39, 34), "`Blue on grey` `Bright red on blue");
  EXPECT_EQ(rows[18].substr(21, 29), "< Press any key to continue >");
  EXPECT_EQ(blackCell, 0x08);   // "Black" in bright black
  EXPECT_EQ(yellowCell, 0x0E);  // "Yellow" in yellow
  EXPECT_EQ(od::od_control.colourChar, 0);
}

TEST(EditorMenu, PlainCallersGetNoMenuAndEditingGoesOn) {
  DoorHarness door(CallerOptions{.ansi = false});
  messages::clearMessageBody();
  messages::messageBody()[0] = 'x';
  int result = -1;
  EXPECT_EQ(door.run([&] { result = messages::editorMenuHook(); }), -1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(messages::messageBodyText()), "x");
  EXPECT_EQ(door.sent(), "");
}

TEST(EditorMenu, SaveAbortAndColourHelpFromTheMenu) {
  struct Case {
    const char* name;
    std::string keys;
    int result;
    std::string body;
  };
  const Case cases[] = {
      {"Save keeps the text", "S", 1, "text"},
      {"Abort empties the body", "a", 1, ""},
      {"Colour help, then editing goes on", "C ", 0, "text"},
      {"Display help goes on", "?", 0, "text"},
      {"Enter on the first entry saves", "\r", 1, "text"},
      {"leaving the menu goes on", "\x1b", 0, "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness door;
    messages::clearMessageBody();
    std::memcpy(messages::messageBody(), "text", 4);
    std::string during;
    door.terminal().setOnKey([&](char) {
      if (during.empty()) during = door.screenText();
    });
    door.keys(c.keys);
    int result = -1;
    EXPECT_EQ(door.run([&] { result = messages::editorMenuHook(); }), -1);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(messages::messageBodyText()), c.body);
    EXPECT_TRUE(door.terminal().inputEmpty());
    EXPECT_NE(during.find("Editor Help (Use NumPad or Arrows)"), std::string::npos) << during;
    EXPECT_NE(during.find("Save Message"), std::string::npos);
    EXPECT_NE(during.find("Display Help"), std::string::npos);
  }
}
