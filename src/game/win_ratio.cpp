// The win ratio.
#include "game/win_ratio.h"

namespace game {

int winRatio(const PlayerRecord& player) {
  if (player.gamesPlayed <= 0) return 0;
  // In whole numbers: a quotient in floating point falls just short of the true value for some
  // totals (29 won of 50 would show 57%).
  long ratio = static_cast<long>(player.gamesWon) * 100 / player.gamesPlayed;
  if (ratio > 32767) return 32767;
  if (ratio < -32768) return -32768;
  return static_cast<int>(ratio);
}

}  // namespace game
