// A new deal: the 52 cards in the order they are dealt, and dealing them onto the current
// player's board with each card drawn the moment it lands.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// The next deal from the game's generator: card k goes to column k mod 8, row k div 8. A draw
// that hits a card already dealt passes on to the next higher value; past 52 it draws afresh.
std::array<std::uint8_t, 52> drawDealOrder();

// Counts the game as played, clears the board and deals a new game onto it, drawing each card.
void dealNewGame();

}  // namespace game
