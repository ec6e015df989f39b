// Per-BBS totals and the richest players.
//
// The totals take one pass over the players, finding each player's BBS by number in a table of
// all 65,536 possible numbers, rather than one pass over the players for every BBS.
#include "scores/standings.h"

#include <algorithm>
#include <memory>
#include <new>
#include <numeric>

#include "common/league_config.h"
#include "doorkit/od.h"

namespace scores {

std::vector<BbsTotal> bbsTotals;

namespace {

struct Sum {
  std::uint32_t wealth = 0;  // unsigned: wraps modulo 2^32 as the stored value does
  std::int32_t count = 0;
};

std::size_t slotOf(std::int16_t number) { return static_cast<std::uint16_t>(number); }

}  // namespace

void buildBbsTotals(int averaged) {
  bbsTotals.clear();
  const std::vector<LeagueNode>& nodes = league::leagueInfo.nodes;
  if (nodes.empty()) return;

  std::unique_ptr<Sum[]> sums;
  try {
    sums.reset(new Sum[65536]);
    bbsTotals.reserve(nodes.size());
  } catch (const std::bad_alloc&) {
    od::_od_printf("`RED`Insufficient memory available to Sort BBS Listing.\n\r");
    od::od_get_key(true);
    bbsTotals.clear();
    return;
  }
  // Only numbers that some table entry has are summed, so players of unknown BBSs count nowhere.
  std::vector<bool> listed(65536, false);
  for (const LeagueNode& node : nodes) listed[slotOf(node.number)] = true;
  for (const PlayerListEntry& player : players::playerList) {
    const std::size_t slot = slotOf(player.homeBbs);
    if (!listed[slot]) continue;
    sums[slot].wealth += player.wealth;
    ++sums[slot].count;
  }

  // Each new row goes in front of the first row whose value is not greater: descending values,
  // and among equal values the later table entry first.
  for (const LeagueNode& node : nodes) {
    const Sum& sum = sums[slotOf(node.number)];
    BbsTotal row{node.number, sum.wealth, sum.count};
    if (averaged) row.value = sum.count ? sum.wealth / static_cast<std::uint32_t>(sum.count) : 0;
    auto at = std::find_if(bbsTotals.begin(), bbsTotals.end(), [&](const BbsTotal& r) { return r.value <= row.value; });
    bbsTotals.insert(at, row);
  }
}

std::vector<PlayerListEntry> richestPlayers(std::size_t n) {
  const std::vector<PlayerListEntry>& list = players::playerList;
  std::vector<std::size_t> order(list.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // In the reversed file order a smaller position is a record stored later.
  auto richer = [&](std::size_t a, std::size_t b) {
    return list[a].wealth != list[b].wealth ? list[a].wealth > list[b].wealth : a < b;
  };
  const std::size_t take = std::min(n, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(take), order.end(), richer);
  std::vector<PlayerListEntry> top;
  top.reserve(take);
  for (std::size_t i = 0; i < take; ++i) top.push_back(list[order[i]]);
  return top;
}

}  // namespace scores
