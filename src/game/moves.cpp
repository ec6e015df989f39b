// Carrying out moves on the current player's board, with the questions and notices they bring.
#include "game/moves.h"

#include <cstdio>

#include "game/board.h"
#include "game/cards.h"
#include "game/rules.h"
#include "players/player_file.h"
#include "screens/prompts.h"

namespace game {

void moveCard(char from, char to) {
  PlayerRecord& player = players::currentPlayer;
  if (applyMove(player.board, from, to) && isHomePlace(to)) ++player.wealth;
}

int moveRun(char from, char to) {
  CardBoard& board = players::currentPlayer.board;
  if (asksColumnOrSingle(board, from, to)) {
    int answer = screens::askChoice(
        "Do you want to move the `bright cyan`C`cyan`)olumn or a `bright cyan`s`cyan`)ingle card?", "",
        "CS\n\r", 0);
    if (answer == 'S') return 0;
  }
  RunPlan plan = planRun(board, from, to);
  switch (plan.kind) {
    case RunPlan::NotARun:
      return 0;
    case RunPlan::TooMany: {
      char text[160];
      std::snprintf(text, sizeof text,
                    "That requires moving `bright cyan`%d`cyan` cards.  You could only move `bright cyan`%d`cyan`.",
                    plan.count, plan.capacity);
      screens::askChoice(text, "", "ANY", 0);
      return 0;
    }
    case RunPlan::ColumnOverflow:
      screens::askChoice("ILLEGAL MOVE: A column can not hold more than 17 cards.", "Press any key to continue",
                         "ANY", 0);
      return 1;
    case RunPlan::Move:
      break;
  }
  // The run keeps its order: its lowest card goes first.
  int source = columnIndex(from);
  int destination = columnIndex(to);
  int destinationRow = cardsInColumn(board, destination);
  for (int k = 0; k < plan.count; ++k) {
    board.boardColumns[destination][destinationRow + k] = board.boardColumns[source][plan.lowRow + k];
    board.boardColumns[source][plan.lowRow + k] = 0;
  }
  return 1;
}

void autoMoveHome() {
  for (const PlaceMove& move : autoHomeMoves(players::currentPlayer.board)) moveCard(move.from, move.to);
}

int checkGameEnd() {
  const CardBoard& board = players::currentPlayer.board;
  if (allCardsHome(board)) return Won;
  int moves = countMoves(board);
  if (moves == 1) {
    screens::askChoice("Caution, there is only one legal move left!", "Press any key to continue", "ANY", 1);
    return 0;
  }
  return moves == 0 ? Lost : 0;
}

}  // namespace game
