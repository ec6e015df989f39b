// The door's bytes in a real terminal emulator: a game played to the win with a redraw, notices,
// the instructions screen and the quit question over the board, replayed into xterm.js (headless,
// 80x25), each reply sent as one frame as the door sends it; before every key the emulator's
// screen equals the kit's model cell by cell (glyph, colours, brightness, blink; blanks by their
// background) and in the cursor.
//
// Needs node and the emulator package (scripts/install-deps.sh installs both); where they are
// missing the test is skipped, unless KESTROVA_REQUIRE_XTERM is set, as the test script sets it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "doorkit/terminal/cp437.h"
#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
#include "game/board_draw.h"
#include "game/deal.h"
#include "game/game_door.h"
#include "game/moves.h"
#include "game/play_one_game.h"
#include "game/random.h"
#include "support/solver.h"
#include "support/step_watch.h"

namespace {

namespace fs = std::filesystem;

const std::string kEmulator = std::string(KESTROVA_SOURCE_DIR) + "/tests/e2e/xterm";

bool emulatorInstalled() {
  return std::system("node --version >/dev/null 2>&1") == 0 && fs::exists(kEmulator + "/node_modules/@xterm/headless");
}

// The code point of one UTF-8 character.
unsigned codePoint(const std::string& utf8) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  if (utf8.size() == 1) return b(0);
  if (utf8.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

// One line of the checkpoints file: offset, cursor, then every cell.
std::string checkpoint(std::size_t offset) {
  const od::kit::ScreenModel& m = od::kit::screen();
  std::string line = std::to_string(offset) + " " + std::to_string(m.cursorRow()) + " " + std::to_string(m.cursorColumn());
  for (int r = 1; r <= od::kit::kScreenRows; ++r)
    for (int c = 1; c <= od::kit::kScreenColumns; ++c) {
      const unsigned char ch = m.ch(r, c);
      const unsigned shown = ch == 0 || ch == 0xFF ? ' ' : codePoint(od::kit::cp437ToUtf8(ch));
      line += " " + std::to_string(shown) + ":" + std::to_string(m.attr(r, c));
    }
  return line + "\n";
}


}  // namespace

TEST(XtermReplay, AWholeGameShowsInARealTerminalAsTheModelHoldsIt) {
  if (!emulatorInstalled()) {
    if (std::getenv("KESTROVA_REQUIRE_XTERM")) FAIL() << "node or @xterm/headless is not installed";
    GTEST_SKIP() << "node or @xterm/headless is not installed";
  }
  const CardBoard board = solvableDeal();
  std::string moves;
  for (const std::string& move : solveToKeys(board)) moves += move;
  ASSERT_FALSE(moves.empty());

  GameDoor game(CallerOptions{.ansi = true});
  for (const char* library : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    fs::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + library, game.door.path(library));
  game.saveBoard(board);
  // A redraw, a notice, the instructions, the quit question and back, then the game to its end.
  game.door.keys("R" + moves.substr(0, 6) + "A " + "I " + "QG" + moves.substr(6));
  StepWatchTerminal& watch = watchSteps();
  std::string utf8, checkpoints;
  std::size_t converted = 0;
  auto mark = [&] {
    utf8 += od::kit::cp437ToUtf8(std::string_view(watch.output()).substr(converted));
    converted = watch.output().size();
    checkpoints += checkpoint(utf8.size());
  };
  watch.beforeKey = mark;
  // As the door runs: each reply one frame.
  od::kit::setFrames(true);
  game.door.run([&] {
    game::drawBoard();
    EXPECT_EQ(game::playOneGame(), game::Won);
  });
  // The game's last reply: it goes out at the next wait, here the end.
  od::kit::flushFrame();
  mark();

  const fs::path dir = game.door.dir();
  std::ofstream(dir / "sent.utf8", std::ios::binary) << utf8;
  std::ofstream(dir / "checkpoints.txt", std::ios::binary) << checkpoints;
  const std::string command = "node '" + kEmulator + "/replay.js' '" + (dir / "sent.utf8").string() + "' '" +
                              (dir / "checkpoints.txt").string() + "' 2>&1";
  std::string report;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) report.append(buffer, n);
    EXPECT_EQ(::pclose(p), 0) << report;
  }
  EXPECT_EQ(report.rfind("OK ", 0), 0u) << report;
}
