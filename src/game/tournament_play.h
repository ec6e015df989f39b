// The main menu's play item: title, instructions offer, daily limit, saved or new game, scoring.
#pragma once

namespace game {

// Runs games for the current player until they stop, hit the daily limit or save.
void playTournamentGames();
// "Do you need instructions ... or Quit?": 1 when the player chose to leave, else 0.
int askInstructions();

}  // namespace game
