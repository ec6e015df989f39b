// The score views at league sizes: the top-15 bulletins (both files of players and BBSs, and the
// web page) and the BBS standings listing, over PLAYER.DAT files of 1,000 to 100,000 players on
// 20 BBSs, beside the plain sequential read of the same file as the floor. Each listing loads
// the player list once; the totals take one pass over it, and the top fifteen are picked
// without sorting the whole list.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/league_config.h"
#include "doorkit/od.h"
#include "doorkit/session.h"
#include "doorkit/terminal/terminal.h"
#include "platform/paths.h"
#include "player_files.h"
#include "players/player_file.h"
#include "scores/bulletins.h"
#include "scores/listings.h"

namespace {

constexpr int kBbsCount = PlayerFiles::kBbsCount;

PlayerFiles g_files(1);

// The kit on an in-memory terminal, an ANSI caller, and a league of 20 BBSs with this BBS first.
od::kit::VirtualTerminal* startDoor(const std::string& dir) {
  platform::setDoorDir(dir);
  od::kit::resetSession();
  od::kit::setExitThrows(true);
  auto terminal = std::make_unique<od::kit::VirtualTerminal>();
  od::kit::VirtualTerminal* raw = terminal.get();
  od::kit::startSession(std::move(terminal));
  od::od_control.ansi = true;
  od::od_control.systemName = "Bench BBS";
  od::od_control.logFile = "ZAB1.LOG";
  league::leagueInfo = LeagueInfo{};
  for (int n = 1; n <= kBbsCount; ++n) {
    LeagueNode node;
    node.number = static_cast<std::int16_t>(n);
    node.name = "League BBS " + std::to_string(n);
    league::leagueInfo.nodes.push_back(node);
  }
  league::ownNumber = 1;
  return raw;
}

void BM_WriteTop15Bulletins(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  od::kit::VirtualTerminal* terminal = startDoor(g_files.dirFor(count));
  for (auto _ : state) {
    scores::writeTop15Bulletins(scores::kCurrentSet);
    terminal->clearOutput();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  players::freePlayerList();
  od::kit::resetSession();
}

void BM_ListBbsStandings(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  od::kit::VirtualTerminal* terminal = startDoor(g_files.dirFor(count));
  for (auto _ : state) {
    terminal->pushKeys("k");  // the pause after the fifteenth of the 20 rows
    scores::listBbsStandings(1);
    terminal->clearOutput();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  players::freePlayerList();
  od::kit::resetSession();
}

// The floor, as in players_bench: the file read front to back, nothing decoded.
void BM_PlainReadOfPlayerFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = g_files.dirFor(count) + "PLAYER.DAT";
  std::vector<char> block(256 * kPlayerRecordSize);
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::size_t total = 0;
    while (std::size_t got = std::fread(block.data(), 1, block.size(), f)) total += got;
    std::fclose(f);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_WriteTop15Bulletins)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ListBbsStandings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PlainReadOfPlayerFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
