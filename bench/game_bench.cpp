// Bytes the caller is sent for the game screen: the full board dealt and redrawn, one card
// moved, a run moved, a card going home by itself, and a whole solved game, for ANSI and
// AVATAR callers, and for ANSI callers whose terminal shows UTF-8 (each card suit and box line
// three bytes there).
//
// Each figure stands beside its lower bound, "floor_cells": the number of screen cells whose
// look the step changes on the caller's screen (glyph or colour; blanks count as alike when
// their background is), each of which needs at least one byte. For keys it is summed over every
// key the caller presses, the screen compared as it stood before each key; for the deal and the
// redraw, which both start from a cleared screen, it is every cell the board shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/settings.h"
#include "doorkit/screen/encoder.h"
#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
#include "game/board_draw.h"
#include "game/board_paint.h"
#include "game/deal.h"
#include "game/moves.h"
#include "game/play_one_game.h"
#include "game/random.h"
#include "game/tournament_play.h"
#include "players/player_file.h"
// The benchmark programs link only the core library; the test door, the solver, the board
// notation and the key watch come in as sources.
#include "../tests/game/board_notation.cpp"
#include "../tests/support/byte_bound.cpp"
#include "../tests/support/door_harness.cpp"
#include "../tests/support/solver.cpp"
#include "../tests/support/step_watch.cpp"

namespace {

CallerOptions caller(const benchmark::State& state) {
  return CallerOptions{.ansi = true, .avatar = state.range(0) != 0, .utf8 = state.range(1) != 0};
}

// Every cell of the screen that is not blank on black.
int visibleCells() {
  return changedCells(od::kit::ScreenModel{}, od::kit::screen());
}

struct KeyFigures {
  double bytes = 0;
  double floorCells = 0;
  double boundBytes = 0;  // the byte bound of each step (tests/support/byte_bound.h)
  double keys = 0;
};

// Draws the board, then plays the keys; counts only what the keys cost.
KeyFigures playKeys(const CallerOptions& options, const CardBoard& board, const std::string& keys) {
  DoorHarness door(options);
  od::kit::setFrames(true);  // as the door runs: each reply one frame
  players::currentPlayer = emptyPlayerRecord();
  od::od_control.progName = "Kestrova v1.30";
  players::currentPlayer.board = board;
  players::currentPlayer.savedGame = 1;
  door.keys(keys);
  StepWatchTerminal& watch = watchSteps();
  KeyFigures figures;
  od::kit::ScreenModel last;
  std::size_t before = 0;
  bool counting = false;
  std::size_t stepStart = 0;
  // Each step's bytes beside its bound; a step under it is a fault of the bound.
  auto step = [&] {
    figures.floorCells += changedCells(last, od::kit::screen());
    const std::size_t bound = byteBound(last, od::kit::screen(), od::kit::callerMode(), sessionGlyphBytes());
    figures.boundBytes += static_cast<double>(bound);
    if (watch.output().size() - stepStart < bound) {
      std::fprintf(stderr, "FAULT: a step of %zu bytes came in under its bound of %zu\n", watch.output().size() - stepStart, bound);
      std::exit(1);
    }
    stepStart = watch.output().size();
    last = od::kit::screen();
  };
  watch.beforeKey = [&] {
    if (!counting) return;
    step();
    ++figures.keys;
  };
  door.run([&] {
    game::drawBoard();
    game::writeMoveLine('?');
    od::kit::flushFrame();
    last = od::kit::screen();
    before = stepStart = watch.output().size();
    counting = true;
    game::playOneGame();
  });
  od::kit::flushFrame();
  step();
  figures.bytes = static_cast<double>(watch.output().size() - before);
  return figures;
}

void report(benchmark::State& state, const KeyFigures& f) {
  state.counters["bytes"] = f.bytes;
  state.counters["floor_cells"] = f.floorCells;
  state.counters["bytes_per_floor_cell"] = f.floorCells > 0 ? f.bytes / f.floorCells : 0;
  state.counters["bound_bytes"] = f.boundBytes;
  state.counters["bytes_per_bound_byte"] = f.boundBytes > 0 ? f.bytes / f.boundBytes : 0;
}

void moveBench(benchmark::State& state, const char* board, const char* keys) {
  KeyFigures figures;
  for (auto _ : state) figures = playKeys(caller(state), parseBoard(board), keys);
  report(state, figures);
}

void BM_FullBoardDraw(benchmark::State& state) {
  double dealBytes = 0, redrawBytes = 0, cells = 0;
  for (auto _ : state) {
    DoorHarness door(caller(state));
    od::kit::setFrames(true);
    players::currentPlayer = emptyPlayerRecord();
    od::od_control.progName = "Kestrova v1.30";
    game::seedRandom(42);
    door.run([&] { game::drawBoard(); });
    od::kit::flushFrame();
    dealBytes = static_cast<double>(door.sent().size());
    std::size_t before = door.sent().size();
    door.run([&] { game::drawBoard(); });
    od::kit::flushFrame();
    redrawBytes = static_cast<double>(door.sent().size() - before);
    cells = visibleCells();
  }
  state.counters["deal_bytes"] = dealBytes;
  state.counters["redraw_bytes"] = redrawBytes;
  state.counters["floor_cells"] = cells;
}

void BM_SingleCardMove(benchmark::State& state) {
  moveBench(state, "1: KS QH JC 9D | 2: 5D 10C | 3: 3H | 4: 8S", "12");
}
void BM_RunMove(benchmark::State& state) {
  moveBench(state, "1: 2C 9C 8H 7S 6H | 2: KD 8D | 3: 2D | free: - - - 9D", "12");
}
void BM_AutomaticMoveHome(benchmark::State& state) {
  moveBench(state, "1: KS 3H | 2: 9C 4C | 3: 9H | home: 2H 2C 2S -", "2A");
}

void BM_SolvedGame(benchmark::State& state) {
  KeyFigures figures;
  double moves = 0;
  for (auto _ : state) {
    game::seedRandom(20260101);
    auto order = game::drawDealOrder();
    CardBoard board;
    std::memset(&board, 0, sizeof board);
    for (int k = 0; k < 52; ++k) board.boardColumns[k % 8][k / 8] = order[k];
    std::vector<std::string> solution = solveToKeys(board);
    std::string keys;
    for (const std::string& m : solution) keys += m;
    figures = playKeys(caller(state), board, keys);
    moves = static_cast<double>(solution.size());
  }
  report(state, figures);
  state.counters["moves"] = moves;
  state.counters["bytes_per_move"] = moves > 0 ? figures.bytes / moves : 0;
  state.counters["floor_cells_per_move"] = moves > 0 ? figures.floorCells / moves : 0;
}

}  // namespace

// ANSI, AVATAR, and ANSI in UTF-8.
void callers(benchmark::internal::Benchmark* b) { b->ArgNames({"avatar", "utf8"})->Args({0, 0})->Args({1, 0})->Args({0, 1}); }

BENCHMARK(BM_FullBoardDraw)->Apply(callers)->Iterations(3);
BENCHMARK(BM_SingleCardMove)->Apply(callers)->Iterations(3);
BENCHMARK(BM_RunMove)->Apply(callers)->Iterations(3);
BENCHMARK(BM_AutomaticMoveHome)->Apply(callers)->Iterations(3);
BENCHMARK(BM_SolvedGame)->Apply(callers)->Iterations(1);

int main(int argc, char** argv) {
  std::printf(
      "floor_cells: lower bound of the bytes a step needs, the screen cells whose look it changes\n"
      "(per key pressed, summed; for the deal and the redraw every cell the board shows).\n"
      "bound_bytes: the fewest bytes any sequence of the operations terminals share needs for each step\n"
      "(tests/support/byte_bound.h), summed; for a UTF-8 caller each glyph counts its UTF-8 bytes.\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
