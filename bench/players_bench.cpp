// The player list at league sizes: loading PLAYER.DAT in wealth order, a login-style search of
// the list by user name, and a plain sequential read of the same file as the floor to compare
// the load against. 1,000 to 100,000 players.
#include <benchmark/benchmark.h>

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "player_files.h"
#include "players/player_file.h"

namespace {

PlayerFiles g_files(0);

void BM_LoadPlayerListByWealth(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  platform::setDoorDir(g_files.dirFor(count));
  for (auto _ : state) {
    players::loadPlayerList(players::kOrderWealth);
    benchmark::DoNotOptimize(players::playerList.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  players::freePlayerList();
}

// Login walks the wealth-ordered list for the caller's name; the name searched for is the one
// that sits last in the list, so every entry is compared.
void BM_FindPlayerByUserName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  platform::setDoorDir(g_files.dirFor(count));
  players::loadPlayerList(players::kOrderWealth);
  std::string wanted = players::playerList.back().userName;
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (auto _ : state) {
    const PlayerListEntry* found = nullptr;
    for (const PlayerListEntry& entry : players::playerList) {
      if (::strcasecmp(entry.userName, wanted.c_str()) == 0) {
        found = &entry;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  players::freePlayerList();
}

// The floor: the same file read front to back in the same block size, nothing decoded.
void BM_SequentialReadOfPlayerFile(benchmark::State& state) {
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

BENCHMARK(BM_LoadPlayerListByWealth)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FindPlayerByUserName)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SequentialReadOfPlayerFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
