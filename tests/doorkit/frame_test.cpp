// Each reply one frame: what the door draws between two waits for the caller goes out as the
// change of the caller's screen, seen by a terminal decoding the bytes (ANSI and AVATAR).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
#include "game/board_draw.h"
#include "game/moves.h"
#include "game/play_one_game.h"
#include "game/game_door.h"
#include "support/ansi_decoder.h"
#include "support/byte_bound.h"
#include "support/solver.h"
#include "support/step_watch.h"

namespace {

struct FramedDoor {
  explicit FramedDoor(bool avatar = false) : door(CallerOptions{.ansi = true, .avatar = avatar}) {
    od::kit::setFrames(true);
  }
  DoorHarness door;
};

TEST(Frames, TextWipedInTheSameReplyNeverGoesOutAndOneClearIsSentOnce) {
  FramedDoor f;
  f.door.keys("x");
  f.door.run([] {
    od::od_clr_scr();
    od::_od_printf("`bright red`Scrolling notice that is wiped at once");
    od::od_clr_scr();
    od::od_clr_scr();
    od::_od_printf("`cyan`The screen that stays");
    od::od_get_key(true);
  });
  const std::string& sent = f.door.sent();
  EXPECT_EQ(sent.find("wiped"), std::string::npos);
  EXPECT_NE(sent.find("The screen that stays"), std::string::npos);
  EXPECT_EQ(sent.find("\x1b[2J"), sent.rfind("\x1b[2J"));
  EXPECT_EQ(f.door.row(1), "The screen that stays");
}

TEST(Frames, AScreenDrawnAgainOverItselfSendsOnlyWhatChanged) {
  FramedDoor f;
  auto menu = [](int credits) {
    od::od_clr_scr();
    for (int r = 1; r <= 20; ++r) {
      od::od_set_cursor(r, 5);
      od::_od_printf("`bright cyan`%c`bright blue`) Menu line number %d of the long menu", 'A' + r, r);
    }
    od::od_set_cursor(22, 5);
    od::_od_printf("`yellow`Credits: %d", credits);
  };
  f.door.keys("xy");
  std::size_t first = 0;
  f.door.run([&] {
    menu(10);
    od::od_get_key(true);
    first = f.door.sent().size();
    menu(12);
    od::od_get_key(true);
  });
  const std::string again = f.door.sent().substr(first);
  EXPECT_EQ(again.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(again.size(), 16u) << again;
  EXPECT_EQ(f.door.row(22), "    Credits: 12");
}

TEST(Frames, CellsGoOutNearestFirstAndTheWayToThePromptIsWeighedWithThem) {
  FramedDoor f;
  f.door.keys("xy");
  std::size_t first = 0;
  f.door.run([&] {
    od::od_clr_scr();
    od::od_set_cursor(10, 59);
    od::_od_printf("`cyan`.");
    od::od_get_key(true);
    first = f.door.sent().size();
    // Drawn far cell first, the prompt last: reading order would cost 22 bytes
    // (ESC[2;5H X ESC[10;70H Y ESC[2;7H).
    od::od_set_cursor(2, 5);
    od::_od_printf("X");
    od::od_set_cursor(10, 70);
    od::_od_printf("Y");
    od::od_set_cursor(2, 7);
    od::od_get_key(true);
  });
  // ESC[10C Y ESC[2;5H X ESC[C: the near cell first, and the prompt a step past the last.
  EXPECT_EQ(f.door.sent().substr(first), "\x1b[10CY\x1b[2;5HX\x1b[C");
  EXPECT_EQ(f.door.row(2), "    X");
  EXPECT_EQ(f.door.row(10), std::string(58, ' ') + "." + std::string(10, ' ') + "Y");
}

TEST(Frames, BlanksBetweenCellsToPaintComeFromAClearOfTheRow) {
  FramedDoor f;
  f.door.keys("xy");
  std::size_t first = 0;
  f.door.run([&] {
    od::od_clr_scr();
    od::od_set_attrib(0x1F);
    od::od_set_cursor(3, 1);
    od::od_disp_str(std::string(30, 'Z').c_str());
    od::od_set_cursor(10, 1);
    od::od_get_key(true);
    first = f.door.sent().size();
    // Two colours and a blank by turns: the blanks, each between cells painted anyway, would
    // take a move and a print of their own.
    for (int k = 0; k < 10; ++k) {
      od::od_set_cursor(3, 3 * k + 1);
      od::od_set_attrib(0x70);
      od::od_disp_str("A");
      od::od_set_attrib(0x4F);
      od::od_disp_str("B");
      od::od_set_attrib(0x07);
      od::od_disp_str(" ");
    }
    od::od_set_cursor(10, 1);
    od::od_get_key(true);
  });
  const std::string again = f.door.sent().substr(first);
  // Painted as they are, the blanks went out between the Z's sent again: 153 bytes.
  EXPECT_NE(again.find("\x1b[K"), std::string::npos) << again;
  EXPECT_LE(again.size(), 129u) << again;
  std::string row;
  for (int k = 0; k < 10; ++k) row += "AB ";
  EXPECT_EQ(f.door.row(3), row.substr(0, 29));
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(f.door.attr(3, 3 * k + 1), 0x70);
    EXPECT_EQ(f.door.attr(3, 3 * k + 2), 0x4F);
    EXPECT_EQ(f.door.attr(3, 3 * k + 3) & 0xF0, 0x00);
  }
}

TEST(Frames, APauseShowsWhatWasDrawnBeforeIt) {
  FramedDoor f;
  std::string duringPause;
  f.door.run([&] {
    od::_od_printf("Please wait, doing daily maintenance...");
    od::od_sleep(1000);
    duringPause = f.door.sent();
    od::_od_printf(" done");
  });
  EXPECT_NE(duringPause.find("doing daily maintenance..."), std::string::npos);
  EXPECT_EQ(duringPause.find("done"), std::string::npos);
}

TEST(Frames, ArtTheModelCannotFollowGoesOutAfterWhatCameBefore) {
  FramedDoor f;
  f.door.keys("x");
  f.door.run([&] {
    od::_od_printf("First");
    od::od_disp_emu("\x1b[?7lArt\x1b[?7h", true);  // a private mode the model does not follow
    od::od_get_key(true);
  });
  const std::string& sent = f.door.sent();
  ASSERT_NE(sent.find("First"), std::string::npos);
  EXPECT_LT(sent.find("First"), sent.find("\x1b[?7lArt"));
}

// The terminal's writes counted: each is one piece of output the door sent.
class CountingTerminal : public od::kit::VirtualTerminal {
 public:
  bool write(std::string_view bytes) override {
    ++writes;
    return VirtualTerminal::write(bytes);
  }
  int writes = 0;
};

TEST(Frames, APasteReachesTheEditorWholeAndGoesOutAsOneFrame) {
  FramedDoor f;
  od::od_draw_box(4, 9, 76, 23);
  auto owned = std::make_unique<CountingTerminal>();
  CountingTerminal& terminal = *owned;
  od::kit::setTerminal(std::move(owned));
  std::string paste;
  while (paste.size() < 5000) paste += "pasted words of a long letter ";
  paste.resize(5000);
  terminal.setKeysArrived(true);
  terminal.pushKeys(paste + "\x1a");
  std::vector<char> buffer(8000, 0);
  f.door.run([&] { od::od_multiline_edit(buffer.data(), buffer.size(), od::EditArea{5, 10, 75, 22}, 1, nullptr); });
  EXPECT_EQ(std::string(buffer.data()).substr(0, 30), paste.substr(0, 30));
  // Nothing went out while keys were waiting; the box and the whole paste go as one frame at
  // the door's next wait.
  EXPECT_EQ(terminal.writes, 0);
  od::kit::flushFrame();
  EXPECT_EQ(terminal.writes, 1);
  AnsiDecoder shown;
  shown.feed(terminal.output());
  EXPECT_EQ(shown.differencesFrom(od::kit::screen()), "");
}

// A whole game, each reply checked: a terminal decoding the bytes shows the model before every
// key, the cursor where the model has it, and no reply comes in under its byte bound.
TEST(Frames, AWholeGameShowsAsTheModelHoldsItAndNoReplyBeatsItsBound) {
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    const CardBoard board = solvableDeal();
    std::string moves;
    for (const std::string& move : solveToKeys(board)) moves += move;
    GameDoor game(CallerOptions{.ansi = true, .avatar = avatar});
    game.saveBoard(board);
    game.door.keys("R" + moves.substr(0, 6) + "Z " + "I  " + "QG" + moves.substr(6));
    StepWatchTerminal& watch = watchSteps();
    od::kit::setFrames(true);
    const od::kit::TerminalMode mode = avatar ? od::kit::TerminalMode::Avatar : od::kit::TerminalMode::Ansi;
    od::kit::ScreenModel last = od::kit::shownScreen();
    std::size_t sent = 0;
    int replies = 0, faults = 0;
    auto check = [&] {
      AnsiDecoder terminal(avatar);
      terminal.feed(watch.output());
      const std::string differences = terminal.differencesFrom(od::kit::screen());
      const std::size_t bytes = watch.output().size() - sent;
      const std::size_t bound = byteBound(last, od::kit::screen(), mode, sessionGlyphBytes());
      if (!differences.empty() || bytes < bound) {
        if (++faults <= 3) ADD_FAILURE() << "reply " << replies << ": " << bytes << " bytes, bound " << bound << "\n" << differences;
      }
      last = od::kit::screen();
      sent = watch.output().size();
      ++replies;
    };
    watch.beforeKey = check;
    game.door.run([&] {
      game::drawBoard();
      EXPECT_EQ(game::playOneGame(), game::Won);
    });
    od::kit::flushFrame();
    check();
    EXPECT_GT(replies, 100);
  }
}

}  // namespace
