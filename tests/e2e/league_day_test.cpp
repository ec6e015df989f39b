// One day of a 16-BBS wagon wheel, each BBS a door directory of its own with 20 players, the
// mailer's part done by hand: after MAINTAIN everywhere, the hub's INBOUND and the members'
// INBOUND, every BBS holds every player of the league once, and knows every other BBS's routing
// time. The league-scale figures of the same day are bench/league_day_bench.cpp's.
#include <gtest/gtest.h>

#include <string>

#include "e2e/league_day.h"
#include "league/routing_record.h"

namespace {

TEST(LeagueDay, ASixteenBbsWagonWheelHoldsEveryPlayerEverywhereAfterOneDay) {
  constexpr int kBbsCount = 16;
  // No start-up pauses: 32 runs of the program would otherwise wait a second each.
  LeagueDay day(kBbsCount, 20, KESTROVA_BINARY, 4, {"KESTROVA_PAUSE_LIMIT_MS=0"});
  const LeagueDayFigures figures = day.run();
  EXPECT_EQ(figures.failedRuns, 0);
  EXPECT_EQ(figures.ownCopies, 2 * (kBbsCount - 1));  // each member's to the hub, the hub's to each
  EXPECT_EQ(figures.forwardedCopies, (kBbsCount - 1) * (kBbsCount - 2));
  EXPECT_EQ(figures.undelivered, 0);
  EXPECT_EQ(figures.leftInbound, 0);
  EXPECT_EQ(figures.converged, kBbsCount);

  for (int n = 1; n <= kBbsCount; ++n) {
    const std::string table = day.dir(n).read("ROUTEINF.DAT");
    ASSERT_EQ(table.size(), 257u * kRoutingRecordSize) << "BBS " << n;
    for (int from = 1; from <= kBbsCount; ++from) {
      if (from == n) continue;
      const RoutingRecord record =
          league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(table.data()) + from * kRoutingRecordSize);
      EXPECT_EQ(record.origin, from) << "BBS " << n << " has no routing time from BBS " << from;
    }
  }
}

}  // namespace
