// The game screen on the caller's terminal. The whole board is drawn once (and again on
// Redraw); after that every change is sent as the difference between the picture on the
// caller's screen and the picture of the board now, so a move costs only the cells it changes.
#pragma once

#include "game/card_face.h"
#include "game/board_paint.h"

namespace game {

// Clears the screen and draws frame, labels and the current player's board. With no saved game
// the board is dealt first (each card drawn as it is dealt). Afterwards savedGame is 1.
void drawBoard();
// Sends whatever differs between the screen and the current player's board and wealth.
void refreshBoard();
// The move line "Move: <source> to ?"; source '?' while none is chosen. Leaves the cursor
// after it, where the player's eye is.
void writeMoveLine(char source);
// The wealth display.
void showWealth();

// Sends the cells where `to` differs from `from`, row by row.
void drawChanges(const Picture& from, const Picture& to);

}  // namespace game
