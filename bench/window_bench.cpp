// Bytes the caller is sent for what covers the board and goes away again: a notice of an illegal
// move opened and removed, the instructions screen shown over the board and the board put back,
// and a plain redraw for comparison; for ANSI and AVATAR callers.
//
// Each step stands beside its byte bound (tests/support/byte_bound.h): the fewest bytes any
// sequence of the operations terminals share needs for it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "doorkit/screen/encoder.h"
#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
#include "game/board_draw.h"
#include "game/deal.h"
#include "game/play_one_game.h"
#include "game/random.h"
#include "players/player_file.h"
#include "../tests/game/game_door.cpp"
#include "../tests/support/byte_bound.cpp"
#include "../tests/support/door_harness.cpp"
#include "../tests/support/step_watch.cpp"

namespace {

struct Step {
  std::string name;
  double bytes = 0, bound = 0;
};

// Plays the keys on a fresh deal and measures what each key cost, named in order.
std::vector<Step> measure(bool avatar, const std::string& keys, const std::vector<std::string>& names) {
  GameDoor game(CallerOptions{.ansi = true, .avatar = avatar});
  for (const char* library : {"ZAB_ANS.ART", "ZAB_ASC.ART"}) {
    const std::string built = std::string(KESTROVA_BUILD_DIR) + "/art/" + library;
    if (std::filesystem::exists(built)) std::filesystem::copy_file(built, game.door.path(library));
  }
  game::seedRandom(7);
  CardBoard board;
  std::memset(&board, 0, sizeof board);
  auto order = game::drawDealOrder();
  for (int k = 0; k < 52; ++k) board.boardColumns[k % 8][k / 8] = order[k];
  game.saveBoard(board);
  game.door.keys(keys);
  StepWatchTerminal& watch = watchSteps();
  od::kit::setFrames(true);  // as the door runs: each reply one frame
  std::vector<Step> steps;
  od::kit::ScreenModel last;
  std::size_t sent = 0;
  int key = -1;
  const od::kit::TerminalMode mode = avatar ? od::kit::TerminalMode::Avatar : od::kit::TerminalMode::Ansi;
  watch.beforeKey = [&] {
    if (key >= 0 && key < static_cast<int>(names.size())) {
      steps.push_back(Step{names[key], static_cast<double>(watch.output().size() - sent),
                           static_cast<double>(byteBound(last, od::kit::screen(), mode, sessionGlyphBytes()))});
      // A step under its bound is a fault of the bound.
      if (steps.back().bytes < steps.back().bound) {
        std::fprintf(stderr, "FAULT: %s came in under its bound\n", names[key].c_str());
        std::exit(1);
      }
    }
    last = od::kit::screen();
    sent = watch.output().size();
    ++key;
  };
  game.door.run([&] {
    game::drawBoard();
    game::playOneGame();
  });
  return steps;
}

void BM_Windows(benchmark::State& state) {
  const bool avatar = state.range(0) != 0;
  std::vector<Step> steps;
  for (auto _ : state)
    steps = measure(avatar, "Z I  RQ", {"notice_open", "notice_removal", "instructions_page", "instructions_prompt",
                                        "instructions_restore", "redraw"});
  for (const Step& s : steps) {
    state.counters[s.name + "_bytes"] = s.bytes;
    state.counters[s.name + "_bound"] = s.bound;
    state.counters[s.name + "_ratio"] = s.bound > 0 ? s.bytes / s.bound : 0;
  }
}

}  // namespace

BENCHMARK(BM_Windows)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(1);

int main(int argc, char** argv) {
  std::printf("bound: the fewest bytes any sequence of the operations terminals share needs for the step\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
