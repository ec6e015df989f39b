// Output costs a caller feels: bytes on the wire and time to show a 4 KB ANSI screen file, to
// draw a board-like screen of 52 card faces with a frame and labels, to open and remove a
// pop-up window over it, and to bring the board back from a saved screen after a page of
// instructions. Run for ANSI and AVATAR callers; "bytes" is what one screen sends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "doorkit/od.h"
#include "doorkit/session.h"
#include "doorkit/terminal/terminal.h"

namespace {

using namespace od;

kit::VirtualTerminal* startCaller(bool avatar) {
  kit::resetSession();
  auto terminal = std::make_unique<kit::VirtualTerminal>();
  kit::VirtualTerminal* raw = terminal.get();
  kit::startSession(std::move(terminal));
  od_control.ansi = true;
  od_control.avatar = avatar;
  const unsigned char box[8] = {0xDA, 0xC4, 0xB7, 0xB3, 0xD4, 0xBC, 0xCD, 0xBA};
  std::memcpy(od_control.boxChars, box, sizeof box);
  return raw;
}

// About 4 KB of ANSI art: coloured blocks and text, positioned line by line.
std::string ansiArt() {
  std::string art = "\x1b[2J";
  const char* colours[] = {"1;31", "0;36", "1;33;44", "0;32", "1;37;41", "0;35"};
  for (int row = 1; art.size() < 4000; row = row % 24 + 1) {
    art += "\x1b[" + std::to_string(row) + ";1H";
    for (int block = 0; block < 6; ++block) art += "\x1b[" + std::string(colours[(row + block) % 6]) + "m\xDB\xDB\xB2\xB1\xB0 Kestrova ";
    art += "\r\n";
  }
  return art;
}

void drawCard(int column, int row, int card) {
  static const char suits[] = {3, 5, 4, 6};
  const char suit = suits[card % 4];
  const char* colour = card % 4 == 0 || card % 4 == 2 ? "`red on white`" : "`black on white`";
  const char rank = "A23456789TJQK"[card / 4];
  for (int line = 0; line < 5; ++line) {
    char middle[4] = {' ', line == 2 ? suit : ' ', ' ', 0};
    char first = line == 0 ? rank : line == 1 ? suit : ' ';
    char last = line == 4 ? rank : line == 3 ? suit : ' ';
    od_set_cursor(row + line, column);
    _od_printf("%s%c`bright black on white`\xB3%s%s`bright black on white`\xB3%s%c", colour, first, colour, middle,
               colour, last);
  }
}

void drawBoard() {
  od_clr_scr();
  _od_printf("`cyan`");
  od_draw_box(1, 1, 75, 23);
  od_set_cursor(1, 25);
  _od_printf("`bright white`Kestrova v1.30");
  od_set_cursor(2, 67);
  _od_printf("`bright white`$%5d", 4321);
  for (int k = 0; k < 8; ++k) {
    od_set_cursor(2, 8 * k + 5);
    _od_printf("`bright white`%c", '1' + k);
  }
  od_set_cursor(22, 3);
  _od_printf("`bright white`KEYS: `bright cyan`Q`cyan`)uit, `bright cyan`R`cyan`)edraw, `bright cyan`I`cyan`)nstructions or choose a card.");
  for (int card = 0; card < 52; ++card) drawCard(8 * (card % 8) + 2, card / 8 + 3, card);
}

void BM_ShowAnsiFile(benchmark::State& state) {
  const bool avatar = state.range(0) != 0;
  const std::string dir = (std::filesystem::temp_directory_path() / "kestrova-output-bench").string();
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/ART.ANS";
  const std::string art = ansiArt();
  std::ofstream(path, std::ios::binary) << art;
  std::size_t bytes = 0;
  for (auto _ : state) {
    kit::VirtualTerminal* terminal = startCaller(avatar);
    benchmark::DoNotOptimize(od_send_file(path.c_str()));
    bytes = terminal->output().size();
  }
  state.counters["file_bytes"] = static_cast<double>(art.size());
  state.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove_all(dir);
  kit::resetSession();
}
BENCHMARK(BM_ShowAnsiFile)->ArgName("avatar")->Arg(0)->Arg(1);

void BM_DrawBoard(benchmark::State& state) {
  const bool avatar = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    kit::VirtualTerminal* terminal = startCaller(avatar);
    drawBoard();
    bytes = terminal->output().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  kit::resetSession();
}
BENCHMARK(BM_DrawBoard)->ArgName("avatar")->Arg(0)->Arg(1);

// A question window over the board, answered and taken away again.
void BM_WindowOverBoard(benchmark::State& state) {
  const bool avatar = state.range(0) != 0;
  kit::VirtualTerminal* terminal = startCaller(avatar);
  drawBoard();
  std::size_t bytes = 0, openBytes = 0, removeBytes = 0;
  for (auto _ : state) {
    terminal->clearOutput();
    void* window = od_window_create(5, 10, 75, 13, "Make your choice", 9, 11, 0, 0);
    openBytes = terminal->output().size();
    od_set_cursor(11, 7);
    od_set_attrib(3);
    _od_printf("Do you really want to quit this game (`bright cyan`y`cyan`/`bright cyan`N`cyan`)?");
    const std::size_t beforeRemove = terminal->output().size();
    od_window_remove(window);
    bytes = terminal->output().size();
    removeBytes = bytes - beforeRemove;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["open_bytes"] = static_cast<double>(openBytes);
  state.counters["remove_bytes"] = static_cast<double>(removeBytes);
  kit::resetSession();
}
BENCHMARK(BM_WindowOverBoard)->ArgName("avatar")->Arg(0)->Arg(1);

// The board saved, a page of instructions shown over it, and the board put back.
void BM_RestoreBoard(benchmark::State& state) {
  const bool avatar = state.range(0) != 0;
  kit::VirtualTerminal* terminal = startCaller(avatar);
  drawBoard();
  static unsigned char saved[kScreenBufferSize];
  od_save_screen(saved);
  std::size_t bytes = 0;
  for (auto _ : state) {
    od_clr_scr();
    for (int line = 0; line < 18; ++line)
      _od_printf("`bright cyan`%2d`cyan` Move a card by its column number, then the column to put it on.\r\n", line + 1);
    terminal->clearOutput();
    od_restore_screen(saved);
    bytes = terminal->output().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  kit::resetSession();
}
BENCHMARK(BM_RestoreBoard)->ArgName("avatar")->Arg(0)->Arg(1);

}  // namespace
