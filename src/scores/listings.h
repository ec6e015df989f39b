// The score views: the player rankings, the BBS standings, the list of competing BBSs and the
// View Scores menu. Every view loads the player list afresh; none writes a file.
#pragma once

#include <cstdint>

namespace scores {

// Scopes of listPlayers besides a BBS number.
constexpr std::int16_t kAllPlayers = -5;
constexpr std::int16_t kTopFifteen = -4;

// Rows on one page of a listing; the page ends with a pause after its last row.
constexpr int kRowsPerPage = 15;

// The numbered directory of the league's BBSs; no closing pause (the caller gives one).
void listCompetingBbs();
// The ranking for the scope (kAllPlayers, kTopFifteen or a BBS number), paged; no closing pause.
void listPlayers(std::int16_t scope);
// The BBSs by average (averaged 1) or total (0) wealth of their players, paged; no closing pause.
void listBbsStandings(int averaged);
// The View Scores menu, until the caller quits it.
void showScoresMenu();

}  // namespace scores
