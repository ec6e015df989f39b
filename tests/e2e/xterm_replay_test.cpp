// The door's bytes in a real terminal emulator: xterm.js (headless, 80x25) is given everything
// the door sent, each reply as one frame as the door sends it, and before every key the
// emulator's screen equals the kit's model cell by cell (the Unicode character of the model's
// code-page-437 byte, colours, brightness, blink; blanks by their background) and in the cursor.
//
// A game played to the win with a redraw, notices, the instructions screen and the quit question
// over the board, for a CP437 caller (the bytes shown as a BBS terminal shows code page 437) and
// a UTF-8 caller (the bytes as the door sent them); and for the UTF-8 caller also the message
// editor, with letters typed in UTF-8, and the score listings with names past ASCII.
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
#include "messages/message_composer.h"
#include "messages/messages_door.h"
#include "scores/listings.h"
#include "scores/scores_fixture.h"
#include "support/solver.h"
#include "support/step_watch.h"

namespace {

namespace fs = std::filesystem;

const std::string kEmulator = std::string(KESTROVA_SOURCE_DIR) + "/tests/e2e/xterm";

bool emulatorInstalled() {
  return std::system("node --version >/dev/null 2>&1") == 0 && fs::exists(kEmulator + "/node_modules/@xterm/headless");
}

#define SKIP_WITHOUT_EMULATOR()                                                                  \
  if (!emulatorInstalled()) {                                                                    \
    if (std::getenv("KESTROVA_REQUIRE_XTERM")) FAIL() << "node or @xterm/headless is not installed"; \
    GTEST_SKIP() << "node or @xterm/headless is not installed";                                  \
  }

// One line of the checkpoints file: offset, cursor, then every cell.
std::string checkpoint(std::size_t offset) {
  const od::kit::ScreenModel& m = od::kit::screen();
  std::string line = std::to_string(offset) + " " + std::to_string(m.cursorRow()) + " " + std::to_string(m.cursorColumn());
  for (int r = 1; r <= od::kit::kScreenRows; ++r)
    for (int c = 1; c <= od::kit::kScreenColumns; ++c) {
      const unsigned char ch = m.ch(r, c);
      const unsigned shown = ch == 0 || ch == 0xFF ? ' ' : static_cast<unsigned>(od::kit::cp437Unicode(ch));
      line += " " + std::to_string(shown) + ":" + std::to_string(m.attr(r, c));
    }
  return line + "\n";
}

// What the caller's terminal was given, with the model at each key: watches the door's terminal
// from now on and hands the whole to the emulator.
class Replay {
 public:
  explicit Replay(bool utf8Session) : utf8Session_(utf8Session), watch_(watchSteps()) {
    watch_.beforeKey = [this] { mark(); };
    // As the door runs: each reply one frame.
    od::kit::setFrames(true);
  }
  void mark() {
    const std::string_view fresh = std::string_view(watch_.output()).substr(converted_);
    sent_ += utf8Session_ ? std::string(fresh) : od::kit::cp437ToUtf8(fresh);
    converted_ = watch_.output().size();
    checkpoints_ += checkpoint(sent_.size());
    // What reaches the terminal from elsewhere after the first key: the door does not know.
    if (++keys_ == 1) sent_ += noise_;
  }
  // Bytes the terminal gets after the first key, from outside the door (line noise, another
  // program writing to it).
  void spoilAfterFirstKey(const std::string& noise) { noise_ = noise; }
  // The emulator's report: "OK ..." when every checkpoint matched.
  std::string run(const fs::path& dir) {
    // The last reply goes out at the next wait, here the end.
    od::kit::flushFrame();
    mark();
    std::ofstream(dir / "sent.utf8", std::ios::binary) << sent_;
    std::ofstream(dir / "checkpoints.txt", std::ios::binary) << checkpoints_;
    const std::string command = "node '" + kEmulator + "/replay.js' '" + (dir / "sent.utf8").string() + "' '" +
                                (dir / "checkpoints.txt").string() + "' 2>&1";
    std::string report;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) report.append(buffer, n);
      if (::pclose(p) != 0) report += "\n(the emulator's run failed)";
    }
    return report;
  }

 private:
  bool utf8Session_;
  StepWatchTerminal& watch_;
  std::string sent_, checkpoints_, noise_;
  std::size_t converted_ = 0;
  int keys_ = 0;
};

bool matched(const std::string& report) { return report.rfind("OK ", 0) == 0 && report.find("failed") == std::string::npos; }

class XtermReplay : public testing::TestWithParam<bool> {};

}  // namespace

TEST_P(XtermReplay, AWholeGameShowsInARealTerminalAsTheModelHoldsIt) {
  SKIP_WITHOUT_EMULATOR();
  const CardBoard board = solvableDeal();
  std::string moves;
  for (const std::string& move : solveToKeys(board)) moves += move;
  ASSERT_FALSE(moves.empty());

  GameDoor game(CallerOptions{.ansi = true, .utf8 = GetParam()});
  for (const char* library : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    fs::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + library, game.door.path(library));
  game.saveBoard(board);
  // A redraw, a notice, the instructions, the quit question and back, then the game to its end.
  game.door.keys("R" + moves.substr(0, 6) + "A " + "I " + "QG" + moves.substr(6));
  Replay replay(GetParam());
  game.door.run([&] {
    game::drawBoard();
    EXPECT_EQ(game::playOneGame(), game::Won);
  });
  const std::string report = replay.run(game.door.dir());
  EXPECT_TRUE(matched(report)) << report;
}

// The board garbled from outside (the screen cleared and written over in other colours, the
// cursor elsewhere): R)edraw puts the whole board back, in the emulator as in the model.
TEST_P(XtermReplay, RedrawRepairsABoardGarbledFromOutside) {
  SKIP_WITHOUT_EMULATOR();
  GameDoor game(CallerOptions{.ansi = true, .utf8 = GetParam()});
  game.saveBoard(solvableDeal());
  game.door.keys("R" "Q" "Y");
  Replay replay(GetParam());
  replay.spoilAfterFirstKey("\x1b[0;1;33;44m\x1b[2J\x1b[3;20Hline noise \xE2\x96\x91\xE2\x96\x92\x1b[0m\x1b[24;70H");
  game.door.run([&] {
    game::drawBoard();
    game::playOneGame();
  });
  const std::string report = replay.run(game.door.dir());
  EXPECT_TRUE(matched(report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Callers, XtermReplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Utf8" : "Cp437"; });

namespace {
class XtermReplayMessages : public MessagesTest {};
class XtermReplayScores : public ScoresTest {};
}  // namespace

TEST_F(XtermReplayMessages, TheMessageEditorForAUtf8Caller) {
  SKIP_WITHOUT_EMULATOR();
  DoorHarness door(CallerOptions{.ansi = true, .utf8 = true});
  writePlayerFile(door, {{"Jos\x82", "Jose Diaz"}, {"Bea", "Bea Jones"}});
  callerIs({"Bea", "Bea Jones"}, 1);
  // The addressee by the first letters of the name, the editor's text with letters, a box line
  // and a suit typed on a UTF-8 terminal (the suit is refused), moved over and corrected.
  door.keys("N" "Jos\r" "Y" "Gr\xC3\xBC\xC3\x9F" "e, Jos\xC3\xA9! \xE2\x99\xA5\r" "\xE2\x94\x80\xE2\x94\x80 \xC3\xB1" "and\xC3\xBA"
            "\x1b[A\x1b[D\x1b[D\b\r\x1a" "S");
  Replay replay(true);
  EXPECT_EQ(door.run([] { messages::sendMessage(messages::kNewMessage); }), -1);
  const std::string report = replay.run(door.dir());
  EXPECT_TRUE(matched(report)) << report;
  const std::string stored = door.readFile("0.MSG");
  for (const char* text : {"Gr\x81\xE1", "Jos\x82! \r\n", "\xC4\xC4 \xA4" "and\xA3"})
    EXPECT_NE(stored.find(text), std::string::npos) << "stored in code page 437: " << testing::PrintToString(stored);
}

TEST_F(XtermReplayScores, TheScoreListingsForAUtf8Caller) {
  SKIP_WITHOUT_EMULATOR();
  DoorHarness door(CallerOptions{.ansi = true, .utf8 = true});
  setLeague({{1, "Caf\x82 Ol\x82"}, {2, "\xA8Qu\x82 Tal?"}}, 1);
  std::vector<TestPlayer> players = {{"Jos\x82", 1, 900}, {"M\x81ller", 2, 800}, {"\xA5" "and\xA3", 1, 700}};
  for (int i = 0; i < 20; ++i) players.push_back({"P" + std::to_string(i), static_cast<std::int16_t>(1 + i % 2), 500u - i});
  writePlayers(door, players);
  door.keys("1k" "2kk" "3kk" "4k" "5k" "61\rkk" "Q");
  Replay replay(true);
  door.run([] { scores::showScoresMenu(); });
  const std::string report = replay.run(door.dir());
  EXPECT_TRUE(matched(report)) << report;
}
