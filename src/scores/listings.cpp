// HOOK: the main menu's C, L and V items call these. The score listings replace the empty bodies.
#include "scores/listings.h"

namespace scores {

void listCompetingBbs() {}
void listPlayers(std::int16_t /*scope*/) {}
void showScoresMenu() {}

}  // namespace scores
