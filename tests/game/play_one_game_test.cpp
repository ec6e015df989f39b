// A game as the caller plays it: keys in, notices, the board afterwards, and the screen the
// caller sees after each move.
#include <gtest/gtest.h>

#include <cstring>

#include "game/board_draw.h"
#include "game/board_notation.h"
#include "game/board_paint.h"
#include "game/moves.h"
#include "game/play_one_game.h"
#include "game/game_door.h"
#include "players/player_file.h"

using namespace game;

namespace {

// Draws the saved board and plays it with the keys; returns the outcome, 0 when the keys ran out.
int playBoard(GameDoor& game, const std::string& board, const std::string& keys) {
  game.saveBoard(parseBoard(board));
  game.door.keys(keys);
  int outcome = 0;
  game.door.run([&] {
    drawBoard();
    outcome = playOneGame();
  });
  return outcome;
}


// The caller's screen shows the current board, every cell, apart from the move line.
void expectScreenShowsBoard(const GameDoor& game) {
  const PlayerRecord& p = game.player;
  Picture want = paintBoard(BoardScene{p.board, p.wealth, "Kestrova v1.30", od::od_control.boxChars, 0});
  for (int row = 1; row <= 23; ++row)
    for (int column = 1; column <= 80; ++column) {
      if (row == kMoveLineRow && column >= kMoveLineColumn && column < kMoveLineColumn + kMoveLineWidth) continue;
      Glyph g = want.at(row, column);
      ASSERT_EQ(game.door.ch(row, column), g.ch) << "row " << row << " column " << column;
      if (g.ch != ' ') {
        ASSERT_EQ(game.door.attr(row, column), attributeOf(g.colour)) << "row " << row << " column " << column;
      }
    }
}

const char* const kHomeNotice = "ILLEGAL MOVE: You cannot move cards out of the Home Cells.";
const char* const kColumnNotice = "ILLEGAL MOVE: You can only move a card into a column";
const char* const kFreeNotice = "ILLEGAL MOVE: You can only move a card into a Free Cell";
const char* const kHomeRuleNotice = "ILLEGAL MOVE: All cards in a Home Cell must be the same";
const char* const kFullNotice = "ILLEGAL MOVE: A column can not hold more than 17 cards.";
const char* const kCaution = "Caution, there is only one legal move left!";

}  // namespace

TEST(PlayOneGame, RefusedMovesShowTheirNotice) {
  struct Case { const char* board; const char* keys; const char* notice; };
  const Case cases[] = {
      {"1: 9C 2D", "Z", kHomeNotice},          // a home key first
      {"1: 9C 2D", "1Z", kHomeRuleNotice},      // a home cell as destination: the home rule
      {"1: 9C 8H | 2: 7S", "11", kColumnNotice},   // a column onto itself
      {"1: 9C | free: 5D - - -", "AA", kFreeNotice},  // a free cell onto itself
      {"1: 9C | 2: 9H", "12", kColumnNotice},
  };
  for (const Case& c : cases) {
    GameDoor game;
    CardBoard before = parseBoard(c.board);
    playBoard(game, c.board, c.keys);
    EXPECT_EQ(game.count(c.notice), 1) << c.keys;
    EXPECT_EQ(std::memcmp(&game.player.board, &before, sizeof before), 0) << c.keys;
  }
}

TEST(PlayOneGame, MovesAndTheScreenAfterThem) {
  GameDoor game;
  // 3H goes home by itself once a move is made; 4C to a free cell is that move.
  playBoard(game, "1: KS 3H | 2: 4C | 3: 9D 8S 7S | home: 2H 2C 2S -", "2S" "34");
  const CardBoard& b = game.player.board;
  EXPECT_EQ(b.freeSlots[1], card("4C"));
  EXPECT_EQ(b.homeCells[0], card("3H"));
  EXPECT_EQ(b.boardColumns[0][0], card("KS"));
  EXPECT_EQ(b.boardColumns[0][1], 0);
  EXPECT_EQ(b.boardColumns[3][0], card("7S"));   // one card onto an empty column, no question
  EXPECT_EQ(b.boardColumns[2][2], 0);
  EXPECT_EQ(game.count("Do you want to move the "), 0);
  EXPECT_EQ(game.player.wealth, 1u);
  expectScreenShowsBoard(game);
}

TEST(PlayOneGame, NothingMovesHomeBeforeTheFirstSelection) {
  {
    GameDoor game;
    playBoard(game, "1: AH | 2: 9C", "1");
    EXPECT_EQ(game.player.board.boardColumns[0][0], card("AH"));
  }
  GameDoor game;
  playBoard(game, "1: AH | 2: 9C", "2A");
  EXPECT_EQ(game.player.board.homeCells[0], card("AH"));
  EXPECT_EQ(game.player.board.boardColumns[0][0], 0);
  EXPECT_EQ(game.player.wealth, 1u);
}

TEST(PlayOneGame, RunsBetweenColumns) {
  const std::string rest = " | 3: 2D | 4: 3D | 5: 4D | 6: 5D | free: 6D 7D - -";
  {
    GameDoor game;   // eleven to go, room for ten: the numbers, then the column notice
    playBoard(game, "1: QS JH 10S 9H 8S 7H 6S 5H 4S 3H 2S | 2: KH" + rest, "12  ");
    EXPECT_EQ(game.count("That requires moving 11 cards.  You could only move 10."), 1);
    EXPECT_EQ(game.count(kColumnNotice), 1);
    EXPECT_EQ(game.player.board.boardColumns[1][1], 0);
  }
  {
    GameDoor game;   // twelve into an empty column with room for ten: the upper ten go
    playBoard(game, "1: KD QS JD 10S 9D 8S 7D 6S 5D 4S 3D 2S | 2: 2H | 3: 3H | 4: 4H | 5: 5H | free: 6H 7H - -", "18C");
    const CardBoard& b = game.player.board;
    EXPECT_EQ(b.boardColumns[0][1], card("QS"));
    EXPECT_EQ(b.boardColumns[0][2], 0);
    EXPECT_EQ(b.boardColumns[7][0], card("JD"));
    EXPECT_EQ(b.boardColumns[7][9], card("2S"));
    EXPECT_EQ(game.count("Do you want to move the "), 1);
    EXPECT_EQ(game.count("That requires"), 0);
  }
  {
    GameDoor game;   // the fitting part of the top run onto a column; the screen follows
    playBoard(game, "1: 9C 8H 7S 6H | 2: 8D | 3: 2D | free: - - - 9D", "12");
    EXPECT_EQ(game.player.board.boardColumns[0][2], 0);
    EXPECT_EQ(game.player.board.boardColumns[1][2], card("6H"));
    expectScreenShowsBoard(game);
  }
  {
    GameDoor game;   // asked, and only the top card is meant
    playBoard(game, "1: 9C 8H", "12S");
    EXPECT_EQ(game.player.board.boardColumns[1][0], card("8H"));
    EXPECT_EQ(game.player.board.boardColumns[0][0], card("9C"));
  }
  {
    GameDoor game;   // never asked when the top two are no run
    playBoard(game, "1: 9H 8H | 3: KS", "12");
    EXPECT_EQ(game.count("Do you want to move the "), 0);
    EXPECT_EQ(game.player.board.boardColumns[1][0], card("8H"));
  }
}

TEST(PlayOneGame, NoEighteenthCardInAColumn) {
  const std::string sixteen = "2: 2H 3H 4H 5H 6H 7C 8C 2D 3D 4D 5D 6D 7D 8D 10S 9H";
  {
    GameDoor game;   // a run of two onto sixteen cards
    playBoard(game, "1: 8S 7H | " + sixteen, "12 ");
    EXPECT_EQ(game.count(kFullNotice), 1);
    EXPECT_EQ(game.count(kColumnNotice), 0);
    EXPECT_EQ(game.player.board.boardColumns[0][1], card("7H"));
  }
  GameDoor game;     // one card onto seventeen
  playBoard(game, "1: KD | " + sixteen + " 8C | free: 7H - - -", "A2 ");
  EXPECT_EQ(game.count(kFullNotice), 1);
  EXPECT_EQ(game.player.board.freeSlots[0], card("7H"));
}

TEST(PlayOneGame, CautionAfterEachMoveWhileOneMoveIsLeft) {
  const std::string full = "1: KH | 2: KD | 3: QH | 4: JD | 5: 10H | 6: 9D | 7: 8H | 8: 7D";
  {
    GameDoor game;
    // Two refused selections, each followed by the caution; then the one move, which frees a cell.
    int outcome = playBoard(game, full + " | free: 2D 3D 4D 6C", "12  12  F8");
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(game.count(kCaution), 2);
    EXPECT_EQ(game.player.board.boardColumns[7][1], card("6C"));
  }
  GameDoor game;
  EXPECT_EQ(playBoard(game, full + " | free: 2D 3D 4D 6D", "12 "), Lost);
}

TEST(PlayOneGame, QuitSaveForfeitAndRedraw) {
  {
    GameDoor game;
    EXPECT_EQ(playBoard(game, "1: 9C", "QGQS"), Saved);
  }
  {
    GameDoor game;
    EXPECT_EQ(playBoard(game, "1: 9C", "Q\rQF"), Lost);
    EXPECT_EQ(game.player.board.boardColumns[0][0], card("9C"));
  }
  GameDoor game;
  game.player.gamesPlayed = 3;
  playBoard(game, "1: KS QH JC | 2: 5D 4C | free: 5C - - - | home: AH - - -", "1R");
  EXPECT_EQ(game.player.gamesPlayed, 3);
  expectScreenShowsBoard(game);
  EXPECT_EQ(game.door.row(kMoveLineRow).substr(kMoveLineColumn - 1, 13), " Move: 1 to ?");
}
