// The standings every score view and bulletin is made from: the per-BBS totals and the richest
// players, both taken from the player list as it is loaded (in any order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "players/player_file.h"

struct BbsTotal {
  std::int16_t bbsNumber;
  std::uint32_t value;        // summed wealth (wraps at 2^32), or the truncated average
  std::int32_t playerCount;
};

namespace scores {

constexpr int kSummed = 0;
constexpr int kAveraged = 1;

// The rows of the last buildBbsTotals: one per league table entry, value highest first, and of
// equal values the entry listed later in the league file first.
extern std::vector<BbsTotal> bbsTotals;

// Rebuilds bbsTotals from players::playerList and the league table. Players whose homeBbs no
// table entry has count nowhere.
void buildBbsTotals(int averaged);

// Load order for listings that pick their own rows: the file reversed, no sorting, so that the
// list's position i is the record stored i-th from the end.
constexpr int kOrderFileReversed = 2;

// The first n players of the wealth ranking (wealth highest first, of equal wealth the record
// stored later first) from a list loaded in kOrderFileReversed, without sorting the whole list.
std::vector<PlayerListEntry> richestPlayers(std::size_t n);

}  // namespace scores
