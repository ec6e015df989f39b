// Bytes the caller is sent for the game screen: the full board, one card moved, a run moved,
// a card going home by itself, and a whole solved game. Each figure is set against a lower
// bound: the number of screen cells whose look actually changes (one byte each at best).
#include <benchmark/benchmark.h>

#include <cstring>

#include "door/settings.h"
#include "doorkit/od.h"
#include "game/board_draw.h"
#include "game/board_paint.h"
#include "game/deal.h"
#include "game/moves.h"
#include "game/play_one_game.h"
#include "game/random.h"
#include "game/tournament_play.h"
#include "players/player_file.h"
// The benchmark programs link only the core library; the test door, the solver and the board
// notation come in as sources.
#include "../tests/game/board_notation.cpp"
#include "../tests/support/door_harness.cpp"
#include "../tests/support/solver.cpp"

namespace {

game::Picture pictureOf(const PlayerRecord& p) {
  return game::paintBoard(game::BoardScene{p.board, p.wealth, od::od_control.progName, od::od_control.boxChars, 0});
}

int changedCells(const game::Picture& a, const game::Picture& b) {
  int n = 0;
  for (int r = 1; r <= game::kPictureRows; ++r)
    for (int c = 1; c <= game::kPictureColumns; ++c) n += !game::sameLook(a.at(r, c), b.at(r, c));
  return n;
}

// Plays keys on a saved board after it is drawn; counts only what the keys cost.
void moveBench(benchmark::State& state, const char* board, const char* keys) {
  double bytes = 0, cells = 0;
  for (auto _ : state) {
    DoorHarness door;
    players::currentPlayer = emptyPlayerRecord();
    od::od_control.progName = "Kestrova v1.30";
    players::currentPlayer.board = parseBoard(board);
    players::currentPlayer.savedGame = 1;
    door.keys(keys);
    std::size_t before = 0;
    game::Picture first;
    door.run([&] {
      game::drawBoard();
      game::writeMoveLine('?');
      first = pictureOf(players::currentPlayer);
      before = door.sent().size();
      game::playOneGame();
    });
    bytes = static_cast<double>(door.sent().size() - before);
    cells = changedCells(first, pictureOf(players::currentPlayer)) + 2;   // + the move line's source, twice
  }
  state.counters["bytes"] = bytes;
  state.counters["changed_cells"] = cells;
}

void BM_FullBoardDraw(benchmark::State& state) {
  double dealBytes = 0, redrawBytes = 0, cells = 0;
  for (auto _ : state) {
    DoorHarness door;
    players::currentPlayer = emptyPlayerRecord();
    od::od_control.progName = "Kestrova v1.30";
    game::seedRandom(42);
    door.run([&] { game::drawBoard(); });
    dealBytes = static_cast<double>(door.sent().size());
    std::size_t before = door.sent().size();
    door.run([&] { game::drawBoard(); });
    redrawBytes = static_cast<double>(door.sent().size() - before);
    game::Picture blank;
    cells = changedCells(blank, pictureOf(players::currentPlayer));
  }
  state.counters["deal_bytes"] = dealBytes;
  state.counters["redraw_bytes"] = redrawBytes;
  state.counters["visible_cells"] = cells;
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
  double bytes = 0, perMove = 0, cells = 0;
  for (auto _ : state) {
    const std::uint32_t seed = 20260101;
    game::seedRandom(seed);
    auto order = game::drawDealOrder();
    CardBoard board;
    std::memset(&board, 0, sizeof board);
    for (int k = 0; k < 52; ++k) board.boardColumns[k % 8][k / 8] = order[k];
    std::vector<std::string> moves = solveToKeys(board);
    std::string keys;
    for (const std::string& m : moves) keys += m;

    DoorHarness door;
    players::currentPlayer = emptyPlayerRecord();
    players::currentPlayer.board = board;
    players::currentPlayer.savedGame = 1;
    od::od_control.progName = "Kestrova v1.30";
    door.keys(keys);
    std::size_t before = 0;
    game::Picture first;
    door.run([&] {
      game::drawBoard();
      first = pictureOf(players::currentPlayer);
      before = door.sent().size();
      game::playOneGame();
    });
    bytes = static_cast<double>(door.sent().size() - before);
    perMove = moves.empty() ? 0 : bytes / static_cast<double>(moves.size());
    cells = static_cast<double>(moves.size());
  }
  state.counters["bytes"] = bytes;
  state.counters["bytes_per_move"] = perMove;
  state.counters["moves"] = cells;
}

}  // namespace

BENCHMARK(BM_FullBoardDraw)->Iterations(3);
BENCHMARK(BM_SingleCardMove)->Iterations(3);
BENCHMARK(BM_RunMove)->Iterations(3);
BENCHMARK(BM_AutomaticMoveHome)->Iterations(3);
BENCHMARK(BM_SolvedGame)->Iterations(1);
