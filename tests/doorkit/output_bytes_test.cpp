// The bytes the kit sends: colours only when they change and in their shortest form, the
// shortest cursor moves, AVATAR repeats, no 0xFF, no terminal commands smuggled in by text,
// and plain-text callers getting text only.
#include <gtest/gtest.h>

#include "doorkit/screen/encoder.h"
#include "support/door_harness.h"

using namespace od;
using od::kit::encoderFor;
using od::kit::TerminalMode;

namespace {
std::string shown(const std::string& bytes) { return testing::PrintToString(bytes); }
}  // namespace

TEST(OutputBytes, AnsiColourChangesAreShortest) {
  struct Case {
    int from, to;
    const char* bytes;
  };
  const Case cases[] = {
      {0x07, 0x07, ""},
      {-1, 0x07, "\x1b[0m"},                // the terminal's colour is not known yet
      {0x07, 0x0B, "\x1b[1;36m"},
      {0x03, 0x0B, "\x1b[1m"},
      {0x0B, 0x03, "\x1b[0;36m"},           // bright off: from a reset
      {0x8C, 0x0C, "\x1b[0;1;31m"},         // blink off
      {0x07, 0x17, "\x1b[44m"},
      {0x17, 0x07, "\x1b[0m"},              // shorter than ESC[40m
      {0x07, 0x74, "\x1b[31;47m"},
      {0x74, 0x78, "\x1b[1;30m"},
      {0x78, 0x70, "\x1b[0;30;47m"},
      {0x0C, 0x8C, "\x1b[5m"},
  };
  const auto& ansi = encoderFor(TerminalMode::Ansi);
  for (const Case& c : cases)
    EXPECT_EQ(ansi.attribute(c.from, static_cast<std::uint8_t>(c.to)), c.bytes) << c.from << " -> " << c.to;
}

TEST(OutputBytes, AvatarColourChanges) {
  const auto& avatar = encoderFor(TerminalMode::Avatar);
  EXPECT_EQ(avatar.attribute(0x07, 0x1E), "\x16\x01\x1E");
  EXPECT_EQ(avatar.attribute(0x0C, 0x8C), "\x16\x02");
  EXPECT_EQ(avatar.attribute(0x07, 0x8C), std::string("\x16\x01\x0C\x16\x02"));
  EXPECT_EQ(avatar.attribute(0x8C, 0x0C), "\x16\x01\x0C");
}

TEST(OutputBytes, ColoursAreSentOnlyWhenTheyChange) {
  DoorHarness door;
  od_clr_scr();
  _od_printf("`cyan`a`cyan`b``");
  _od_printf("`Bright cyan``cyan`c");  // a colour replaced before any text costs nothing
  od_set_attrib(3);
  _od_printf("d");
  std::string sent = door.sent();
  sent.erase(0, sent.find("\x1b[H") + 3);  // after the clear screen
  EXPECT_EQ(sent, "\x1b[36mabcd") << shown(sent);
  EXPECT_EQ(door.attr(1, 2), 0x03);
}

TEST(OutputBytes, CursorMovesAreShortest) {
  struct Case {
    const char* name;
    int row, column;
    const char* bytes;
  };
  // From (5,10), with "ab" in the current colour at (5,10) and (5,11).
  const Case cases[] = {
      {"already there", 5, 10, ""},
      {"start of line", 5, 1, "\r"},
      {"two left", 5, 8, "\b\b"},
      {"over its own text", 5, 12, "ab"},
      {"far right", 5, 30, "\x1b[20C"},
      {"next line start", 6, 1, "\r\n"},
      {"one up", 4, 10, "\x1b[A"},
      {"far away", 20, 40, "\x1b[20;40H"},
      {"home", 1, 1, "\x1b[H"},
      {"top row", 1, 40, "\x1b[;40H"},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    od_clr_scr();
    od_set_cursor(5, 10);
    _od_printf("ab");
    od_set_cursor(5, 10);
    door.terminal().clearOutput();
    od_set_cursor(c.row, c.column);
    EXPECT_EQ(door.sent(), c.bytes) << c.name << ": " << shown(door.sent());
  }

  // Avatar has one absolute form of four bytes.
  DoorHarness avatar(CallerOptions{.ansi = true, .avatar = true});
  od_clr_scr();
  od_set_cursor(5, 10);
  avatar.terminal().clearOutput();
  od_set_cursor(20, 40);
  EXPECT_EQ(avatar.sent(), "\x16\x08\x14\x28");
}

TEST(OutputBytes, AnUncertainCursorIsSetAbsolutely) {
  DoorHarness door;
  od_set_cursor(1, 1);  // nothing known about the caller's screen yet
  EXPECT_EQ(door.sent(), "\x1b[H");
  od_set_cursor(3, 80);
  _od_printf("x");  // terminals differ on where the cursor is now
  door.terminal().clearOutput();
  od_set_cursor(3, 80);
  EXPECT_EQ(door.sent(), "\x1b[3;80H");
}

TEST(OutputBytes, AvatarRepeatsWhenItPays) {
  DoorHarness door(CallerOptions{.ansi = true, .avatar = true});
  od_clr_scr();
  door.terminal().clearOutput();
  od_repeat('-', 3);
  EXPECT_EQ(door.sent(), std::string("\x16\x01\x07---"));
  door.terminal().clearOutput();
  od_repeat('=', 300);
  EXPECT_EQ(door.sent(), "\x19=\xFE\x19=\x2E");  // 254 + 46: a count of 255 would be an 0xFF on the wire
  EXPECT_EQ(door.row(1), std::string(83, '-').replace(3, 80, std::string(77, '=')));
  EXPECT_EQ(door.row(4), std::string(63, '='));
}

TEST(OutputBytes, ByteFFNeverGoesOut) {
  for (bool avatar : {false, true}) {
    DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
    od_clr_scr();
    od_putch('\xFF');
    od_repeat('\xFF', 10);
    _od_printf("a\xFF" "b");
    od_disp_emu("c\xFF" "d", true);
    od_set_cursor(1, 255 - 0);  // clamped, not sent as a byte
    EXPECT_EQ(door.sent().find('\xFF'), std::string::npos) << shown(door.sent());
    EXPECT_EQ(door.row(1), std::string(11, ' ') + "a b" + "c d");
  }
}

TEST(OutputBytes, TextCannotSendTerminalCommands) {
  DoorHarness ansi;
  od_clr_scr();
  ansi.terminal().clearOutput();
  od_disp_str("a\x1b[2Jb");
  EXPECT_EQ(ansi.sent().find('\x1b'), std::string::npos) << shown(ansi.sent());
  EXPECT_EQ(ansi.row(1), "a [2Jb");

  DoorHarness avatar(CallerOptions{.ansi = true, .avatar = true});
  od_clr_scr();
  avatar.terminal().clearOutput();
  _od_printf("%s", "x\x16\x01\x1Fy\x19z\x05");
  EXPECT_EQ(avatar.sent().substr(3), "x \x01\x1Fy z\x05") << shown(avatar.sent());
  EXPECT_EQ(avatar.ch(1, 2), ' ');
  EXPECT_EQ(avatar.ch(1, 8), 0x05);  // the club glyph stays what it is
}

TEST(OutputBytes, PlainCallersGetTextOnly) {
  DoorHarness door(CallerOptions{.ansi = false});
  od_clr_scr();
  EXPECT_EQ(door.sent(), "\x0C");
  _od_printf("`bright red`Hello ");
  od_set_cursor(10, 10);   // nothing to send: the text goes on where it is
  od_set_attrib(0x1F);
  _od_printf("there");
  od_clr_line();
  od_disp_emu("\x1b[2J\x1b[1;31m, you\x1b[0m\r\n", true);
  EXPECT_EQ(door.sent(), "\x0CHello there, you\r\n");
  EXPECT_EQ(door.row(1), "Hello there, you");
  EXPECT_EQ(od::kit::screen().cursorRow(), 2);

  // A window is text lines; the screen under it cannot come back.
  door.terminal().clearOutput();
  void* window = od_window_create(1, 2, 4, 4, "", 9, 11, 0, 0);
  EXPECT_EQ(door.sent(), "\xDA\xC4\xC4\xBF\r\n\xB3  \xB3\r\n\xC0\xC4\xC4\xD9");
  door.terminal().clearOutput();
  EXPECT_TRUE(od_window_remove(window));
  unsigned char saved[kScreenBufferSize];
  od_save_screen(saved);
  EXPECT_FALSE(od_restore_screen(saved));
  EXPECT_EQ(door.sent(), "");
}

TEST(OutputBytes, FormattedTextAndItsColourCodes) {
  DoorHarness door;
  od_clr_scr();
  _od_printf("`bright cyan`%d`xyzzy` `dark red`it's 5`` o'clock", 42);
  EXPECT_EQ(door.row(1), "42 it's 5 o'clock");
  EXPECT_EQ(door.attr(1, 1), 0x0B);
  EXPECT_EQ(door.attr(1, 4), 0x04);
  EXPECT_EQ(door.attr(1, 11), 0x07);

  od_set_cursor(2, 1);
  _od_printf("a lone ` stays");
  EXPECT_EQ(door.row(2), "a lone ` stays");

  od_set_cursor(3, 1);
  od_control.colourChar = '~';
  _od_printf("~Bright Green~use `red` like this~~");
  od_control.colourChar = 0;
  EXPECT_EQ(door.row(3), "use `red` like this");
  EXPECT_EQ(door.attr(3, 6), 0x0A);

  // Longer than any fixed buffer the kit keeps on the stack: nothing is lost.
  od_clr_scr();
  std::string longText(1900, 'x');
  _od_printf("%s|", longText.c_str());
  EXPECT_EQ(door.row(24), std::string(60, 'x') + "|");
}

// A UTF-8 caller gets each glyph as its Unicode character, the same for text, repeats, ANSI
// streams and windows, in every terminal mode; commands and the bytes that act stay as they
// are, and the model keeps code page 437.
TEST(OutputBytes, Utf8CallersGetEveryGlyphAsItsCharacter) {
  const struct {
    const char* name;
    CallerOptions caller;
    std::string clear;  // what the clear screen sends
  } modes[] = {
      {"ANSI", CallerOptions{.ansi = true, .utf8 = true}, "\x1b[0m\x1b[2J\x1b[H"},
      {"AVATAR", CallerOptions{.ansi = true, .avatar = true, .utf8 = true}, "\x0C"},
      {"plain", CallerOptions{.ansi = false, .utf8 = true}, "\x0C"},
  };
  for (const auto& m : modes) {
    DoorHarness door(m.caller);
    od_clr_scr();
    EXPECT_EQ(door.sent(), m.clear) << m.name;
    door.terminal().clearOutput();
    od_disp_str("\x01\x03\x04\x05\x06\x0E\x10\x1A\x7F \x82\x81\xA5 \xB0\xB1\xB2\xDB\xDC\xDF \xC9\xCD\xBB\xB3\xC4\r\n");
    od_repeat('\xCD', 6);
    const std::string sent = door.sent();
    const std::string line = "☺♥♦♣♠♫►→⌂ éüÑ ░▒▓█▄▀ ╔═╗│─\r\n";
    EXPECT_EQ(sent.substr(sent.find("\xE2\x98\xBA")), line + "══════") << m.name << " " << shown(sent);
    EXPECT_EQ(door.ch(1, 2), 0x03) << m.name;
    EXPECT_EQ(door.row(2), std::string(6, '\xCD')) << m.name;
  }

  // ANSI art: its sequences pass whole, its glyphs go out as characters.
  DoorHarness door(CallerOptions{.ansi = true, .utf8 = true});
  od_clr_scr();
  door.terminal().clearOutput();
  od_disp_emu("\x1b[1;31m\x03\x1b[5C\xDB\x1b", true);
  od_disp_emu("[0m\xB3\r\n\x07", true);  // a sequence split between two pieces
  EXPECT_EQ(door.sent(), "\x1b[1;31m♥\x1b[5C█\x1b[0m│\r\n\x07") << shown(door.sent());
  EXPECT_EQ(door.ch(1, 7), 0xDB);
  EXPECT_EQ(door.ch(1, 8), 0xB3);
  // What each cell costs on the line, for the byte counts of benches and bounds.
  EXPECT_EQ(kit::encoderFor(TerminalMode::Ansi, kit::Charset::Utf8).glyphLength(0xDB), 3u);
  EXPECT_EQ(kit::encoderFor(TerminalMode::Ansi, kit::Charset::Utf8).glyphLength('x'), 1u);
  EXPECT_EQ(kit::encoderFor(TerminalMode::Avatar, kit::Charset::Cp437).glyphLength(0xDB), 1u);
}
