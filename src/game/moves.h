// The moves of a game on the current player's board: one card, a run of cards between columns,
// the automatic moves home, and the test after each move whether the game goes on. They change
// the board and the wealth; the play loop sends the changed cells with refreshBoard() once the
// player's move and the moves home that follow it are done.
#pragma once

namespace game {

enum GameOutcome { Lost = 5, Won = 6, Saved = 7 };

// One card from place `from` to place `to`, its legality settled by the caller. A card reaching
// a home cell is worth one dollar.
void moveCard(char from, char to);
// Tries to move several cards from column `from` to column `to`. 1 when it dealt with the move
// (moved, or refused with a notice of its own), 0 when the caller is to try the top card alone.
int moveRun(char from, char to);
// Sends home every card that no card of the other colour can still need.
void autoMoveHome();
// Won, Lost, or 0 to go on; warns when only one move is left.
int checkGameEnd();

}  // namespace game
