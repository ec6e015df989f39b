// Bytes the caller is sent by the full-screen message editor and its pop-up menu: typing a line
// of 60 characters, inserting a word in the middle of a line, the key that wraps a word, the key
// that scrolls the area, opening and closing the pop-up menu, and a whole message of 20 lines;
// for ANSI and AVATAR callers, in the message area of the program (columns 5 to 75, rows 10 to
// 22, framed).
//
// Each figure stands beside its lower bound, "floor_cells": the screen cells whose look the
// measured keys change (glyph or colour; blanks count as alike when their background is),
// summed over the keys with the screen compared as it stood before each key. Each needs at
// least one byte.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
// The benchmark programs link only the core library; the test door and the key watch come in as
// sources.
#include "../tests/support/door_harness.cpp"
#include "../tests/support/step_watch.cpp"

namespace {

const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kHome = "\x1b[H";
constexpr char kCtrlZ = '\x1a';
constexpr std::string_view kSixty = "The quick brown fox jumps over the lazy dog and naps at noon";
static_assert(kSixty.size() == 60);
const std::string kLine(kSixty);

struct Figures {
  double bytes = 0;
  double floorCells = 0;
};

int g_menuCalls = 0;
// The program's editor menu: the first call opens the pop-up menu and goes
// on; the next ends editing.
int popupThenEnd() {
  if (g_menuCalls++ > 0) return 1;
  od::od_popup_menu("Editor Help (Use NumPad or Arrows)",
                    " /^S Save Message | /^A Abort Message | /^C Color Help | /^? Display Help ", 1, 1, 1, 1);
  return 0;
}
int endEditing() { return 1; }

// Opens the editor in its frame, types `setup`, then `measured`, then Ctrl-Z; counts only what
// the measured keys cost.
Figures editKeys(bool avatar, const std::string& setup, const std::string& measured,
                 od::EditMenuCallback menu = endEditing) {
  DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
  // As the door runs: each reply one frame.
  od::kit::setFrames(true);
  od::od_clr_scr();
  od::_od_printf("`bright cyan`");
  od::od_draw_box(4, 9, 76, 23);
  od::_od_printf("`cyan`");
  door.keys(setup + measured + kCtrlZ);
  StepWatchTerminal& watch = watchSteps();
  Figures figures;
  od::kit::ScreenModel last;
  std::size_t read = 0, start = 0;
  watch.beforeKey = [&] {
    if (read == setup.size()) {
      start = watch.output().size();
      last = od::kit::screen();
    } else if (read > setup.size()) {
      figures.floorCells += changedCells(last, od::kit::screen());
      last = od::kit::screen();
    }
    ++read;
  };
  std::vector<char> buffer(3750, 0);
  g_menuCalls = 0;
  door.run([&] { od::od_multiline_edit(buffer.data(), buffer.size(), od::EditArea{5, 10, 75, 22}, 1, menu); });
  od::kit::flushFrame();
  figures.floorCells += changedCells(last, od::kit::screen());
  figures.bytes = static_cast<double>(watch.output().size() - start);
  return figures;
}

void report(benchmark::State& state, const Figures& f) {
  state.counters["bytes"] = f.bytes;
  state.counters["floor_cells"] = f.floorCells;
  state.counters["bytes_per_floor_cell"] = f.floorCells > 0 ? f.bytes / f.floorCells : 0;
}

void run(benchmark::State& state, const std::string& setup, const std::string& measured,
         od::EditMenuCallback menu = endEditing) {
  Figures figures;
  for (auto _ : state) figures = editKeys(state.range(0) != 0, setup, measured, menu);
  report(state, figures);
}

// Lines that differ from one another, as a caller's text does.
std::string numberedLines(int count) {
  std::string keys;
  for (int i = 1; i <= count; ++i) {
    keys += std::to_string(i) + ". " + kLine.substr(static_cast<std::size_t>(i % 7), 50);
    if (i < count) keys += '\r';
  }
  return keys;
}

void BM_TypeLine(benchmark::State& state) { run(state, "", kLine); }

void BM_InsertWordMidLine(benchmark::State& state) {
  std::string toMiddle = kHome;
  for (int i = 0; i < 30; ++i) toMiddle += kRight;
  run(state, kLine + toMiddle, "very ");
}

// The line holds 70 characters, the most a row takes with the cursor after them; the next
// character carries the word "final" down to a row of its own.
void BM_WordWrap(benchmark::State& state) {
  const std::string seventy = kLine + " and final";
  run(state, seventy, "!");
}

// Twenty lines typed, the cursor taken back to the top, then down to the area's bottom row: one
// more Down scrolls the area (by half its height: six rows).
void BM_ScrollOneLine(benchmark::State& state) {
  std::string setup = numberedLines(20);
  for (int i = 0; i < 19; ++i) setup += kUp;
  for (int i = 0; i < 12; ++i) setup += kDown;
  run(state, setup, kDown);
}

void BM_PopupMenuOpenClose(benchmark::State& state) {
  run(state, kLine, std::string(1, kCtrlZ) + "\x1b", popupThenEnd);
}

void BM_WholeMessage(benchmark::State& state) {
  const std::string text = numberedLines(20);
  Figures figures;
  for (auto _ : state) figures = editKeys(state.range(0) != 0, "", text);
  report(state, figures);
  state.counters["keys"] = static_cast<double>(text.size());
  state.counters["bytes_per_key"] = figures.bytes / static_cast<double>(text.size());
}

}  // namespace

// One paragraph of 1,000 characters, the cursor back at its start: each key typed there shifts
// the rest of the line, and the words wrap on as far as they must.
void BM_TypeAtTopOfParagraph(benchmark::State& state) {
  std::string paragraph;
  while (paragraph.size() < 1000) paragraph += "lorem ipsum dolor sit amet ";
  paragraph.resize(1000);
  std::string setup = paragraph;
  for (int i = 0; i < 16; ++i) setup += kUp;
  setup += kHome;
  Figures figures;
  for (auto _ : state) figures = editKeys(state.range(0) != 0, setup, "new words ");
  report(state, figures);
  state.counters["bytes_per_key"] = figures.bytes / 10.0;
}

BENCHMARK(BM_TypeAtTopOfParagraph)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_TypeLine)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_InsertWordMidLine)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_WordWrap)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_ScrollOneLine)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_PopupMenuOpenClose)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_WholeMessage)->ArgName("avatar")->Arg(0)->Arg(1)->Iterations(1);

int main(int argc, char** argv) {
  std::printf(
      "floor_cells: lower bound of the bytes the measured keys need, the screen cells whose look\n"
      "they change (per key pressed, summed).\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
