// The per-BBS totals and the choice of the richest players, from small player files.
#include <gtest/gtest.h>

#include "scores/standings.h"
#include "scores_fixture.h"

namespace {

using Standings = ScoresTest;

struct Row {
  std::int16_t bbs;
  std::uint32_t value;
  std::int32_t count;
  bool operator==(const Row&) const = default;
};

std::vector<Row> rows() {
  std::vector<Row> out;
  for (const BbsTotal& t : scores::bbsTotals) out.push_back({t.bbsNumber, t.value, t.playerCount});
  return out;
}

}  // namespace

TEST_F(Standings, TotalsSumWrapAverageTruncateAndTieInTableOrder) {
  struct Case {
    const char* what;
    std::vector<TestPlayer> players;
    int averaged;
    std::vector<Row> expected;
  };
  const std::vector<Case> cases = {
      {"empty tournament: a row per BBS", {}, 1, {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}},
      {"averages truncate", {{"a", 1, 3}, {"b", 1, 4}}, 1, {{1, 3, 2}, {3, 0, 0}, {2, 0, 0}}},
      {"sums wrap modulo 2^32", {{"a", 2, 0xFFFFFFF0u}, {"b", 2, 0x20}}, 0, {{2, 0x10, 2}, {3, 0, 0}, {1, 0, 0}}},
      {"the average of a wrapped sum", {{"a", 2, 0xFFFFFFFFu}, {"b", 2, 3}}, 1, {{2, 1, 2}, {3, 0, 0}, {1, 0, 0}}},
      {"equal values: the later table entry first", {{"a", 1, 500}, {"b", 3, 500}, {"c", 2, 100}}, 1,
       {{3, 500, 1}, {1, 500, 1}, {2, 100, 1}}},
      {"deleted and unknown players count nowhere",
       {{"Deleted", 1, 900}, {"x", 7, 800}, {"y", 0, 700}, {"z", 2, 5}}, 0, {{2, 5, 1}, {3, 0, 0}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorHarness door;
    setLeague({{1, "One"}, {2, "Two"}, {3, "Three"}}, 1);
    writePlayers(door, c.players);
    players::loadPlayerList(scores::kOrderFileReversed);
    scores::buildBbsTotals(c.averaged);
    EXPECT_EQ(rows(), c.expected);
  }
}

TEST_F(Standings, TwoTableEntriesWithOneNumberEachGetItsPlayers) {
  DoorHarness door;
  setLeague({{4, "Four"}, {4, "Four again"}}, 4);
  writePlayers(door, {{"a", 4, 10}, {"b", 4, 20}});
  players::loadPlayerList(players::kOrderHomeBbs);
  scores::buildBbsTotals(0);
  EXPECT_EQ(rows(), (std::vector<Row>{{4, 30, 2}, {4, 30, 2}}));
}

TEST_F(Standings, NoLeagueTableNoRows) {
  DoorHarness door;
  writePlayers(door, {{"a", 0, 10}});
  players::loadPlayerList(scores::kOrderFileReversed);
  scores::buildBbsTotals(1);
  EXPECT_TRUE(scores::bbsTotals.empty());
}

// The same players as a load in wealth order ranks them, whatever the size asked for.
TEST_F(Standings, RichestPlayersRankAsTheWealthOrderDoes) {
  DoorHarness door;
  std::vector<TestPlayer> list;
  for (int i = 0; i < 40; ++i) list.push_back({"p" + std::to_string(i), 1, static_cast<std::uint32_t>((i * 7) % 5 * 100)});
  list[3].handle = "Deleted";
  list.push_back({"top", 1, 0x80000000u});  // unsigned: above every smaller number
  writePlayers(door, list);
  players::loadPlayerList(players::kOrderWealth);
  const std::vector<PlayerListEntry> ranked = players::playerList;
  players::loadPlayerList(scores::kOrderFileReversed);
  for (std::size_t n : {0u, 1u, 15u, 39u, 100u}) {
    SCOPED_TRACE(n);
    const std::vector<PlayerListEntry> top = scores::richestPlayers(n);
    ASSERT_EQ(top.size(), std::min<std::size_t>(n, ranked.size()));
    for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i].recordNo, ranked[i].recordNo) << i;
  }
}
