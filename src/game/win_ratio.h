// The win ratio shown after every game: games won per game played, in whole percent.
#pragma once

#include "players/player_record.h"

namespace game {

// 0 when no game is counted as played. Counters from a damaged record may say anything; the
// result is kept within the 16 bits it is held in.
int winRatio(const PlayerRecord& player);

}  // namespace game
