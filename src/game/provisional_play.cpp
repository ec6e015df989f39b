// PROVISIONAL: empty play item until the game lands; the game work deletes this file.
#include "game/tournament_play.h"

namespace game {
void playTournamentGames() {}
int askInstructions() { return 1; }
}  // namespace game
