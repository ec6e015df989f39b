// One game on the board that is on the screen: the player's keys, the selection of a card and
// its destination, the move, the moves home that follow, and the end of the game.
#pragma once

namespace game {

// Plays until the game is won, lost or forfeited, or saved for later. Expects the board drawn
// and savedGame at 1. Returns a GameOutcome.
int playOneGame();

}  // namespace game
