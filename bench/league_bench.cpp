// The league's batch work at league sizes: merging a received packet of 1,000 and 10,000
// players into PLAYER.DAT files of 10,000 and 100,000, and packing 100,000 players into a
// packet, each against a plain read and write of the same bytes as the floor.
//
// Each incoming packet holds half players the file already has (with a newer lastDay, so each
// replaces its record) and half new ones (added at the end). Record numbers are 16 bits: a file
// of 100,000 records is past the 32,768 the format can number, so there the new players are
// refused as "full" and the export takes the first 32,768; the figures still show the cost of
// the work done on files of that size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/league_config.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "doorkit/session.h"
#include "doorkit/terminal/terminal.h"
#include "league/inbound.h"
#include "league/outbound.h"
#include "platform/paths.h"
#include "players/player_file.h"

namespace {

std::string recordsOf(int first, int count, int homeBbs, int lastDay, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(static_cast<std::size_t>(count) * kPlayerRecordSize, '\0');
  for (int i = 0; i < count; ++i) {
    PlayerRecord r = emptyPlayerRecord();
    setRecordString(r.handle, sizeof r.handle, ("Player " + std::to_string(first + i)).c_str());
    setRecordString(r.userName, sizeof r.userName, ("User Name " + std::to_string(first + i)).c_str());
    r.homeBbs = static_cast<std::int16_t>(homeBbs);
    r.lastDay = static_cast<std::int16_t>(lastDay);
    r.wealth = static_cast<std::uint32_t>(random() % 50000);
    r.recordNo = static_cast<std::int16_t>(i);
    encodePlayerRecord(r, reinterpret_cast<std::uint8_t*>(&bytes[static_cast<std::size_t>(i) * kPlayerRecordSize]));
  }
  return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A door directory with the kit on an in-memory terminal, removed at the end.
class BenchDoor {
 public:
  BenchDoor() {
    char pattern[] = "/tmp/kestrova-league-bench-XXXXXX";
    dir = std::string(::mkdtemp(pattern)) + "/";
    for (const char* sub : {"IN", "OUT", "OUTBOUND"}) std::filesystem::create_directories(dir + sub);
    platform::setDoorDir(dir);
    od::kit::resetSession();
    od::kit::startSession(std::make_unique<od::kit::VirtualTerminal>());
    od::od_control.logFile = "ZAB1.LOG";
    doorSettings.leagueId = "001";
    league::ownNumber = 3;
  }
  ~BenchDoor() {
    od::kit::resetSession();
    platform::setDoorDir("");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // The caller's screen output piles up in the virtual terminal; a fresh one per iteration.
  void freshTerminal() {
    od::kit::resetSession();
    od::kit::startSession(std::make_unique<od::kit::VirtualTerminal>());
    od::od_control.logFile = "ZAB1.LOG";
  }
  std::string dir;
};

// PLAYER.DAT of `local` players; the packet's first half matches local names.
struct MergeCase {
  std::string local;
  std::string incoming;
};

MergeCase mergeCase(int local, int incoming) {
  MergeCase c;
  c.local = recordsOf(0, local, 3, 1, 1);
  const int known = incoming / 2;
  // Known names from the start of the file: record numbers are 16 bits, so only the first
  // 32,768 records of a larger file can be addressed at all.
  c.incoming = recordsOf(0, known, 5, 2, 2) + recordsOf(local, incoming - known, 5, 2, 3);
  return c;
}

void BM_MergeInbound(benchmark::State& state) {
  BenchDoor door;
  const MergeCase c = mergeCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    writeFile(door.dir + "PLAYER.DAT", c.local);
    writeFile(door.dir + "IN/ZAB_KS_P.DAT", c.incoming);
    door.freshTerminal();
    state.ResumeTiming();
    league::mergeInboundPlayers();
  }
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

// The floor: the same files read whole and PLAYER.DAT written whole with the new records.
void BM_PlainReadWriteForMerge(benchmark::State& state) {
  BenchDoor door;
  const MergeCase c = mergeCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    writeFile(door.dir + "PLAYER.DAT", c.local);
    writeFile(door.dir + "IN/ZAB_KS_P.DAT", c.incoming);
    state.ResumeTiming();
    std::string players = readFile(door.dir + "PLAYER.DAT");
    const std::string incoming = readFile(door.dir + "IN/ZAB_KS_P.DAT");
    players.append(incoming, 0, incoming.size() / 2);
    writeFile(door.dir + "PLAYER.DAT", players);
    benchmark::DoNotOptimize(players.data());
  }
}

void BM_ExportPlayers(benchmark::State& state) {
  BenchDoor door;
  const std::string players = recordsOf(0, static_cast<int>(state.range(0)), 3, 1, 4);
  writeFile(door.dir + "PLAYER.DAT", players);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(door.dir + "OUT/ZAB_KS_P.DAT");
    door.freshTerminal();
    state.ResumeTiming();
    league::exportPlayers();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Export and then the packet archive of what was exported.
void BM_PackPlayers(benchmark::State& state) {
  BenchDoor door;
  const std::string players = recordsOf(0, static_cast<int>(state.range(0)), 3, 1, 4);
  writeFile(door.dir + "PLAYER.DAT", players);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(door.dir + "OUTBOUND/TEMPFILE.ZIP");
    door.freshTerminal();
    state.ResumeTiming();
    league::exportPlayers();
    league::packOutFolder(door.dir + "OUTBOUND/TEMPFILE.ZIP");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainReadWriteForExport(benchmark::State& state) {
  BenchDoor door;
  writeFile(door.dir + "PLAYER.DAT", recordsOf(0, static_cast<int>(state.range(0)), 3, 1, 4));
  for (auto _ : state) {
    const std::string bytes = readFile(door.dir + "PLAYER.DAT");
    writeFile(door.dir + "OUT/ZAB_KS_P.DAT", bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}

}  // namespace

BENCHMARK(BM_MergeInbound)->Args({10000, 1000})->Args({10000, 10000})->Args({100000, 1000})->Args({100000, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadWriteForMerge)->Args({10000, 1000})->Args({10000, 10000})->Args({100000, 1000})
    ->Args({100000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPlayers)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackPlayers)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadWriteForExport)->Arg(100000)->Unit(benchmark::kMillisecond);
