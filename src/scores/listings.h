// The score views: the player rankings, the list of competing BBSs and the View Scores menu.
#pragma once

#include <cstdint>

namespace scores {

// Scopes of listPlayers besides a BBS number.
constexpr std::int16_t kAllPlayers = -5;
constexpr std::int16_t kTopFifteen = -4;

// The numbered directory of the league's BBSs; no closing pause (the caller gives one).
void listCompetingBbs();
// The ranking for the scope (kAllPlayers, kTopFifteen or a BBS number), paged; no closing pause.
void listPlayers(std::int16_t scope);
// The View Scores menu, until the caller quits it.
void showScoresMenu();

}  // namespace scores
