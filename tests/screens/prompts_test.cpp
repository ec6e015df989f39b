// The question, notice and pause routines as a caller meets them: keys in, the screen model and
// the bytes sent out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doorkit/od.h"
#include "screens/prompts.h"
#include "screens/shown_text.h"
#include "support/door_harness.h"

namespace {

// A clock whose first pause looks at the screen and then lets the caller press keys: a way to
// see what is shown while a routine is polling for a key.
class PeekingClock : public platform::FakeClock {
 public:
  PeekingClock(DoorHarness& door, std::string keys, std::function<void()> peek)
      : door_(door), keys_(std::move(keys)), peek_(std::move(peek)) {
    door_.terminal().setHangUpWhenEmpty(false);
    platform::setClock(this);
  }
  ~PeekingClock() override { platform::setClock(&door_.clock()); }
  void sleepMs(int ms) override {
    FakeClock::sleepMs(ms);
    if (peek_) {
      peek_();
      peek_ = nullptr;
      door_.keys(keys_);
      door_.terminal().setHangUpWhenEmpty(true);
    }
  }

 private:
  DoorHarness& door_;
  std::string keys_;
  std::function<void()> peek_;
};

// Something on every row, in two colours, so a restore that misses a cell shows.
void fillScreen() {
  for (int row = 1; row <= 24; ++row) {
    od::od_set_cursor(row, 1);
    od::od_set_attrib(row % 2 ? 0x1E : 0x07);
    od::_od_printf("row %02d: the board underneath the question ------------------------", row);
  }
  od::od_set_cursor(24, 3);
}

struct Snapshot {
  std::string text;
  std::string attrs;
  int cursorRow, cursorColumn;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const DoorHarness& door) {
  Snapshot s{door.screenText(), {}, od::kit::screen().cursorRow(), od::kit::screen().cursorColumn()};
  for (int r = 1; r <= od::kit::kScreenRows; ++r)
    for (int c = 1; c <= od::kit::kScreenColumns; ++c) s.attrs.push_back(static_cast<char>(door.attr(r, c)));
  return s;
}


}  // namespace

TEST(AskChoice, GraphicsWindowShowsBothTextsAndLeavesTheScreenAsItWas) {
  for (bool low : {false, true}) {
    SCOPED_TRACE(low ? "low placement" : "middle placement");
    DoorHarness door;
    const int top = low ? 20 : 10;
    std::string title, first, second;
    std::uint8_t border = 0;
    PeekingClock clock(door, "xy", [&] {
      title = door.row(top);
      first = door.row(top + 1);
      second = door.row(top + 2);
      border = door.attr(top, 5);
    });
    int key = 0;
    door.run([&] {
      fillScreen();
      Snapshot before = snapshot(door);
      key = screens::askChoice("Is that 100% right?", "Second line", "YN\n\r", low ? 1 : 0);
      EXPECT_TRUE(snapshot(door) == before) << door.screenText();
    });
    EXPECT_EQ(key, 'Y');
    EXPECT_NE(title.find("Make your choice"), std::string::npos) << title;
    EXPECT_EQ(first.substr(6, 19), "Is that 100% right?");
    EXPECT_EQ(second.substr(6, 11), "Second line");
    EXPECT_EQ(border, 9);
  }
}

TEST(AskChoice, PlainCallerGetsTheTextsInOneRun) {
  // AVATAR alone counts as no graphics for questions; its screen can still be put back, while
  // an ASCII caller's terminal keeps what it shows.
  for (CallerOptions caller : {CallerOptions{.ansi = false}, CallerOptions{.ansi = false, .avatar = true}}) {
    SCOPED_TRACE(caller.avatar ? "avatar" : "ascii");
    DoorHarness door(caller);
    door.keys("xn");
    int key = 0;
    door.run([&] {
      fillScreen();
      Snapshot before = snapshot(door);
      key = screens::askChoice("Quit now? ", "(y/N)", "YN\n\r", 0);
      if (caller.avatar) {
        EXPECT_TRUE(snapshot(door) == before) << door.screenText();
      }
    });
    EXPECT_EQ(key, 'N');
    EXPECT_EQ(countIn(shownText(door.sent()), "Quit now? (y/N)"), 1);
    EXPECT_EQ(countIn(door.sent(), "Make your choice"), 0);
  }
}

TEST(AskChoice, KeysAcceptedAndIgnored) {
  struct Case {
    const char* name;
    CallerOptions caller;
    const char* keyList;
    std::string pressed;
    int expected;
  };
  const Case cases[] = {
      {"lower-case y", {}, "YN\n\r", "y", 'Y'},
      {"Enter takes the default", {}, "YN\n\r", "\r", '\r'},
      {"x ignored", {}, "YN\n\r", "xqN", 'N'},
      {"cursor key ignored", {}, "YN\r", "\x1b[Ay", 'Y'},
      {"any in lower case", {}, "any", "q", 'Q'},
      {"RIP caller gets the window", {.ansi = false, .rip = true}, "YN\r", "xy", 'Y'},
      {"plain: Enter", {.ansi = false}, "YN\n\r", "\r", '\r'},
      {"plain: lower-case y", {.ansi = false}, "YN\r", "y", 'Y'},
      {"plain: any key", {.ansi = false}, "ANY", "z", 'z'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness door(c.caller);
    door.keys(c.pressed);
    int key = 0;
    EXPECT_EQ(door.run([&] { key = screens::askChoice("Question", "", c.keyList, 0); }), -1);
    EXPECT_EQ(key, c.expected);
    EXPECT_TRUE(door.terminal().inputEmpty());
  }
}

TEST(ReadUpperKey, PollsUntilAKeyAndUpperCasesLetters) {
  DoorHarness door;
  PeekingClock clock(door, "q", [] {});
  int key = 0;
  door.run([&] { key = screens::readUpperKey(); });
  EXPECT_EQ(key, 'Q');
  EXPECT_EQ(clock.sleeps, 1);
  EXPECT_EQ(clock.sleptMs, 50);
  door.keys("7");
  door.run([&] { key = screens::readUpperKey(); });
  EXPECT_EQ(key, '7');
}

TEST(PressAnyKey, PromptAfterTwentyFiveBlanksWhereTheCursorIs) {
  DoorHarness door;
  door.keys("k");
  int key = 0;
  door.run([&] {
    od::od_set_cursor(5, 1);
    od::_od_printf("End of list.\r\n");
    key = screens::pressAnyKey();
  });
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(door.row(5), "End of list.");
  EXPECT_EQ(door.row(6), std::string(25, ' ') + "< Press any key to continue >");
}

TEST(ShowKeysScreen, ClearsAndShowsTheKeysScreenOnlyToRipCallers) {
  for (CallerOptions caller : {CallerOptions{}, CallerOptions{.ansi = false, .rip = true}}) {
    SCOPED_TRACE(caller.rip ? "rip" : "ansi");
    DoorHarness door(caller);
    door.writeFile("ZAB_KEYS.ASC", "Keys of the board\r\n");
    door.run([] {
      od::_od_printf("old text");
      screens::showKeysScreen();
    });
    EXPECT_EQ(door.row(1), caller.rip ? "Keys of the board" : "");
    EXPECT_EQ(countIn(door.screenText(), "old text"), 0);
  }
}

TEST(ShowKeysScreen, MissingKeysScreenIsNoError) {
  DoorHarness door(CallerOptions{.ansi = false, .rip = true});
  EXPECT_EQ(door.run([] { screens::showKeysScreen(); }), -1);
  EXPECT_EQ(door.screenText(), std::string(25, '\n'));
}
