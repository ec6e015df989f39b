// The game's own random numbers: a linear congruential generator with a 32-bit state, seeded
// once per run from the clock. Every deal continues the same sequence, so two deals in one run
// differ and a fixed seed gives the same deals every time.
#pragma once

#include <cstdint>

namespace game {

// Start-up calls this once with the current time in seconds.
void seedRandom(std::uint32_t seed);
// The next value 0..32767.
int nextRandom();
// An integer 0..n, spread over the generator's range.
int randomUpTo(int n);

}  // namespace game
