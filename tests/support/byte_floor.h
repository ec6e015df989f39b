// What a change of the caller's screen must cost at the least, for the benchmarks to measure
// against: one byte for every cell whose look changes, the shortest cursor move to the start of
// each run of such cells (runs taken row by row, from where the cursor stood), and the shortest
// colour change before each cell that needs another colour than the terminal has (a blank
// needs only its background). Clears and AVATAR repeats can cover several cells with one code,
// so a step may come in under it; anything far above it is waste.
#pragma once

#include <cstddef>

#include "doorkit/screen/encoder.h"
#include "doorkit/screen/screen_model.h"

std::size_t byteFloor(const od::kit::ScreenModel& before, const od::kit::ScreenModel& after, od::kit::TerminalMode mode);
