// A league day at league sizes: a wagon wheel of N door directories on this machine, 200 players
// at each BBS, one day as the sysops' cron jobs and the mailer would run it (see
// tests/e2e/league_day.h). The hub's INBOUND forwards each of the N - 1 members' packets to the
// N - 2 others, so its copies grow with the square of the league; what is watched is that each
// copy costs the same at every size.
//
//   bench_league_day_bench                  N = 16, 64 and 128 with 200 players each
//   bench_league_day_bench 256 128          one size by hand: 256 BBSs of 128 players (32,768,
//                                           as many as PLAYER.DAT can number)
//
// hub ms/cp is the hub's INBOUND, less the same run with nothing waiting (its start, with the
// one-second start-up pause), by forwarded copy.
// KESTROVA_DOOR names another build of the door to measure (the one beside the bench by
// default); KESTROVA_BENCH_JOBS how many member runs go at once (4).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e/league_day.h"

int main(int argc, char** argv) {
  std::vector<std::pair<int, int>> sizes;
  if (argc >= 3) sizes.push_back({std::atoi(argv[1]), std::atoi(argv[2])});
  else sizes = {{16, 200}, {64, 200}, {128, 200}};
  const char* door = std::getenv("KESTROVA_DOOR");
  const std::string binary = door && *door ? door : KESTROVA_BUILD_DIR "/ZAB_KS";
  const char* jobsText = std::getenv("KESTROVA_BENCH_JOBS");
  const int jobs = jobsText ? std::atoi(jobsText) : 4;

  std::printf("%5s %8s %8s %9s %9s %9s %11s %11s %11s %10s %s\n", "BBSs", "players", "copies", "hub ms/cp",
              "hub s", "MAINT s", "member max", "members s", "MB carried", "converged", "faults");
  bool allConverged = true;
  for (const auto& [bbsCount, playersEach] : sizes) {
    LeagueDayFigures f;
    {
      LeagueDay day(bbsCount, playersEach, binary, jobs);
      f = day.run();
    }
    const bool converged = f.converged == bbsCount;
    allConverged = allConverged && converged && f.failedRuns == 0 && f.undelivered == 0 && f.leftInbound == 0;
    std::printf("%5d %8d %8ld %9.2f %9.2f %9.2f %11.2f %11.2f %11.1f %6d/%-3d %d failed runs, %d undelivered, %d left\n",
                bbsCount, bbsCount * playersEach, f.forwardedCopies,
                f.forwardedCopies ? 1000.0 * (f.hubSeconds - f.hubIdleSeconds) / static_cast<double>(f.forwardedCopies)
                                  : 0.0,
                f.hubSeconds,
                f.maintainSeconds, f.slowestMemberSeconds, f.membersSeconds,
                static_cast<double>(f.bytesCarried) / 1e6, f.converged, bbsCount, f.failedRuns, f.undelivered,
                f.leftInbound);
    std::fflush(stdout);
  }
  return allConverged ? 0 : 1;
}
