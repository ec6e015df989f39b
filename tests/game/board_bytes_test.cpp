// The board's bytes as a separate test terminal decodes them: before every key of a whole game
// (dealt, redrawn, played to the win), ANSI and AVATAR callers see exactly the kit's model of
// their screen, however the kit chose to order the cells.
#include <gtest/gtest.h>

#include <cstring>

#include "doorkit/encoding_choice.h"
#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
#include "doorkit/terminal/cp437.h"
#include "game/board_draw.h"
#include "game/board_paint.h"
#include "game/deal.h"
#include "game/game_door.h"
#include "game/moves.h"
#include "game/play_one_game.h"
#include "game/random.h"
#include "support/ansi_decoder.h"
#include "support/overwrite_watch.h"
#include "support/solver.h"
#include "support/step_watch.h"
#include "support/terminal_answers.h"

namespace {


// Whether the caller's screen shows the current board, every cell but the move line: glyphs in
// their colours, blanks in their background.
bool showsBoard(const PlayerRecord& p) {
  game::Picture want = game::paintBoard(game::BoardScene{p.board, p.wealth, od::od_control.progName, od::od_control.boxChars, 0});
  for (int row = 1; row <= game::kPictureRows; ++row)
    for (int column = 1; column <= game::kPictureColumns; ++column) {
      if (row == game::kMoveLineRow && column >= game::kMoveLineColumn) continue;
      const game::Glyph g = want.at(row, column);
      const od::kit::Cell& shown = od::kit::screen().cell(row, column);
      const std::uint8_t attr = g.colour == game::Colour::Blank ? 0x00 : game::attributeOf(g.colour);
      if (g.ch == ' ' ? shown.ch != ' ' || (shown.attr & 0x70) != (attr & 0x70) : shown.ch != g.ch || shown.attr != attr)
        return false;
    }
  return true;
}

}  // namespace

TEST(BoardBytes, EveryStepOfAWonGameDecodesToTheModel) {
  const CardBoard board = solvableDeal();
  std::string keys;
  for (const std::string& move : solveToKeys(board)) keys += move;
  ASSERT_FALSE(keys.empty());
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    GameDoor game(CallerOptions{.ansi = true, .avatar = avatar});
    game.saveBoard(board);
    // A redraw early on and a look at the quit question in the middle.
    game.door.keys("R" + keys.substr(0, 10) + "QG" + keys.substr(10));
    StepWatchTerminal& watch = watchSteps();
    int steps = 0, boardShown = 0;
    std::string firstFault;
    watch.beforeKey = [&] {
      ++steps;
      // Between moves the board is all there is; a question or notice covers part of it.
      boardShown += showsBoard(game.player);
      AnsiDecoder terminal(avatar);
      terminal.feed(watch.output());
      std::string faults = terminal.differencesFrom(od::kit::screen());
      if (firstFault.empty() && !faults.empty()) firstFault = "before key " + std::to_string(steps) + ": " + faults;
    };
    int outcome = 0;
    game.door.run([&] {
      game::drawBoard();
      outcome = game::playOneGame();
    });
    EXPECT_EQ(outcome, game::Won);
    EXPECT_EQ(firstFault, "");
    EXPECT_GT(steps, 100);
    EXPECT_GT(boardShown, steps * 3 / 4);
    EXPECT_TRUE(showsBoard(game.player));
    AnsiDecoder terminal(avatar);
    terminal.feed(watch.output());
    EXPECT_EQ(terminal.differencesFrom(od::kit::screen()), "");
  }
}

TEST(BoardBytes, RedrawRepairsAScreenSpoiledFromOutside) {
  // Another program cleared the screen and wrote over it in its own colours, cursor elsewhere.
  const std::string noise = "\x1b[0;1;33;44m\x1b[2J\x1b[3;20Hline noise \xB0\xB1\xB2\x1b[0m\x1b[24;70H";
  for (bool avatar : {false, true}) {
    SCOPED_TRACE(avatar ? "AVATAR" : "ANSI");
    GameDoor game(CallerOptions{.ansi = true, .avatar = avatar});
    game.saveBoard(solvableDeal());
    game.door.keys("R" "1");
    auto watch = watchOverwrite(noise, avatar);
    game.door.run([&] {
      game::drawBoard();
      game::playOneGame();
    });
    EXPECT_EQ(watch->differences, "");
    EXPECT_TRUE(showsBoard(game.player));
    EXPECT_GT(watch->repaintBytes, 1000u);
  }
}

namespace {

// A terminal that answers the encoding probe at once, as kind does.
class ProbedTerminal : public od::kit::VirtualTerminal {
 public:
  explicit ProbedTerminal(AnsweringTerminal kind) : answers_(kind) { setHangUpWhenEmpty(false); }
  bool write(std::string_view bytes) override {
    pushKeys(answers_.feed(bytes));
    return VirtualTerminal::write(bytes);
  }

 private:
  TerminalAnswers answers_;
};

// The board of a caller whose terminal answered the probe as kind does: what that terminal
// shows of the bytes the door sent.
AnsiDecoder boardOn(AnsweringTerminal kind, AnsweringTerminal shownOn) {
  GameDoor game(CallerOptions{.ansi = true});
  ProbedTerminal line(kind);
  od::kit::EncodingSources sources;
  sources.ansi = true;
  std::string typed;
  const od::kit::EncodingChoice choice = od::kit::chooseEncoding(sources, line, typed);
  od::od_control.utf8 = choice.utf8;
  od::od_control.narrowStandIns = choice.narrowStandIns;
  game.saveBoard(solvableDeal());
  game.door.run([] {
    game::drawBoard();
    od::kit::flushFrame();
  });
  AnsiDecoder shown(false, shownOn);
  shown.feed(game.door.sent());
  return shown;
}

}  // namespace

// A terminal that draws the characters of ambiguous East Asian width two columns wide gets the
// board's frame, suits and blocks as one-column stand-ins: every card and letter stays in the
// column a code-page-437 caller sees it in.
TEST(BoardBytes, ATerminalDrawingAmbiguousCharactersWideKeepsEveryColumn) {
  const AnsiDecoder cp437 = boardOn(AnsweringTerminal::Cp437, AnsweringTerminal::Cp437);
  const AnsiDecoder wide = boardOn(AnsweringTerminal::Utf8WideAmbiguous, AnsweringTerminal::Utf8WideAmbiguous);
  EXPECT_EQ(wide.wideGlyphs(), 0);
  int standIns = 0, suits = 0;
  std::string misplaced;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const unsigned char want = cp437.ch(row, column), got = wide.ch(row, column);
      const char standIn = od::kit::narrowStandIn(want);
      standIns += standIn != 0;
      suits += want >= 0x03 && want <= 0x06;
      const bool same = got == (standIn ? static_cast<unsigned char>(standIn) : want) &&
                        wide.attr(row, column) == cp437.attr(row, column);
      if (!same && misplaced.empty())
        misplaced = std::to_string(row) + "," + std::to_string(column) + ": " + std::to_string(got) + " for " +
                    std::to_string(want);
    }
  EXPECT_EQ(misplaced, "");
  EXPECT_GT(standIns, 100) << "the frame";
  EXPECT_GT(suits, 10);

  // The same terminal given the glyphs themselves, as an ordinary UTF-8 terminal is, would
  // push the board's rows out of place.
  const AnsiDecoder unmeasured = boardOn(AnsweringTerminal::Utf8, AnsweringTerminal::Utf8WideAmbiguous);
  EXPECT_GT(unmeasured.wideGlyphs(), 100);
  // And an ordinary UTF-8 terminal shows the code-page-437 board, glyph for glyph.
  const AnsiDecoder utf8 = boardOn(AnsweringTerminal::Utf8, AnsweringTerminal::Utf8);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(utf8.ch(row, column), cp437.ch(row, column));
}
