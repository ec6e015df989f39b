// The win ratio.
#include "game/win_ratio.h"

namespace game {

int winRatio(const PlayerRecord& player) {
  if (player.gamesPlayed <= 0) return 0;
  double ratio = static_cast<double>(player.gamesWon) / player.gamesPlayed * 100.0;
  if (ratio > 32767.0) return 32767;
  if (ratio < -32768.0) return -32768;
  return static_cast<int>(ratio);
}

}  // namespace game
