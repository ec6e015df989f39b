// The generator: state = state * 22695477 + 1 (mod 2^32), result = bits 16..30 of the state.
#include "game/random.h"

namespace game {
namespace {
std::uint32_t g_state = 1;   // the sequence a run gets if start-up never seeds it
}

void seedRandom(std::uint32_t seed) { g_state = seed; }

int nextRandom() {
  g_state = g_state * 22695477u + 1u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

int randomUpTo(int n) {
  std::int64_t r = nextRandom();
  std::int64_t value = r * (n + 1) / 32767;
  return value > n ? n : static_cast<int>(value);
}

}  // namespace game
