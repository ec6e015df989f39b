// The deal's card order from the generator, and the deal onto the player's board.
#include "game/deal.h"

#include <cstring>

#include "game/board_draw.h"
#include "game/cards.h"
#include "game/random.h"
#include "players/player_file.h"

namespace game {

std::array<std::uint8_t, 52> drawDealOrder() {
  std::array<std::uint8_t, 52> order{};
  bool available[kCards + 1];
  for (bool& a : available) a = true;
  for (auto& card : order) {
    int h = 1 + randomUpTo(kCards - 1);
    for (;;) {
      if (h > kCards) h = 1 + randomUpTo(kCards - 1);
      if (available[h]) break;
      ++h;
    }
    available[h] = false;
    card = static_cast<std::uint8_t>(h);
  }
  return order;
}

void dealNewGame() {
  PlayerRecord& player = players::currentPlayer;
  ++player.gamesPlayed;
  std::memset(&player.board, 0, sizeof player.board);
  std::array<std::uint8_t, 52> order = drawDealOrder();
  for (int k = 0; k < kCards; ++k) {
    int column = k % kColumns;
    int row = k / kColumns;
    player.board.boardColumns[column][row] = order[k];
    drawCard(columnCardX(column), columnCardY(row), order[k]);
  }
}

}  // namespace game
