// The full-screen editor under seeded random keys in small buffers and areas of every shape:
// the text never outgrows its buffer, the caller's cursor stays in the area, nothing outside the
// area changes, and the bytes sent show the caller the screen the kit's model holds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "doorkit/terminal/terminal.h"
#include "robustness/random_input.h"
#include "support/ansi_decoder.h"
#include "support/door_harness.h"
#include "support/step_watch.h"

using namespace od;
using robustness::RandomInput;

namespace {

const std::vector<std::string> kKeys = {
    "a", "b", "c", " ", " ", "word ", "\r", "\b", "\x7f", "\t", "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D",
    "\x1b[H", "\x1b[F", "\x1b[2~", "\x1b[3~", "\x1b[5~", "\x1b[6~", "\xb3", "\x01", "\x1a",
};

// Goes on until the scripted keys are used up.
int untilTheKeysRunOut() {
  auto* terminal = dynamic_cast<kit::VirtualTerminal*>(kit::currentTerminal());
  return terminal && terminal->inputEmpty() ? 1 : 0;
}

}  // namespace

TEST(MultilineEditRandom, TextStaysInItsBufferAndTheScreenInStep) {
  RandomInput in(7101);
  for (int i = 0; i < 400; ++i) {
    const bool avatar = in.chance(30);
    DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
    od_clr_scr();
    _od_printf("`bright white on blue`%s", std::string(in.below(400), '#').c_str());
    _od_printf("`cyan`");
    const int left = 1 + in.below(60), top = 1 + in.below(20);
    const EditArea area{left, top, std::min(80, left + 1 + in.below(30)), std::min(25, top + in.below(5))};
    const std::size_t size = 1 + static_cast<std::size_t>(in.below(120));
    std::vector<char> buffer(size + 8, '\x55');
    std::memset(buffer.data(), 0, size);
    const std::string start = in.bytes(static_cast<int>(size) - 1, "ab >\r\n");
    std::memcpy(buffer.data(), start.data(), start.size());
    std::string keys;
    for (int k = in.below(120); k > 0; --k) keys += in.word(kKeys);
    door.keys(keys + "\x1a");

    const kit::ScreenModel framed = kit::screen();
    const std::string framing = door.sent();
    StepWatchTerminal& watch = watchSteps();
    bool cursorInArea = true;
    watch.beforeKey = [&] {
      const kit::ScreenModel& m = kit::screen();
      cursorInArea = cursorInArea && m.cursorRow() >= area.top && m.cursorRow() <= area.bottom &&
                     m.cursorColumn() >= area.left && m.cursorColumn() <= area.right;
    };
    const int level =
        door.run([&] { od_multiline_edit(buffer.data(), size, area, in.chance(50) ? 1 : 0, untilTheKeysRunOut); });

    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(level, -1);  // ended by the menu, not by the keys running out
    EXPECT_LE(::strnlen(buffer.data(), size), size - 1);
    for (std::size_t b = size; b < buffer.size(); ++b) ASSERT_EQ(buffer[b], '\x55');
    EXPECT_TRUE(cursorInArea);
    for (int r = 1; r <= kit::kScreenRows; ++r)
      for (int c = 1; c <= kit::kScreenColumns; ++c)
        if (r < area.top || r > area.bottom || c < area.left || c > area.right) {
          ASSERT_EQ(framed.cell(r, c), kit::screen().cell(r, c)) << r << "," << c;
        }
    AnsiDecoder caller(avatar);
    caller.feed(framing + watch.output());
    EXPECT_EQ(caller.differencesFrom(kit::screen()), "");
  }
}
