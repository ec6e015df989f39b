// Where everything of the game screen stands, and the whole screen painted from a board as a
// picture: frame, title, labels, key line, wealth, the card stacks and the move line.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/picture.h"
#include "players/player_record.h"

namespace game {

// Top-left corners of the card faces. Cards one row apart overlap, so a covered card shows
// only its first line.
constexpr int columnCardX(int column) { return 8 * column + 2; }
constexpr int columnCardY(int row) { return row + 3; }
constexpr int kCellCardX = 67;
constexpr int freeCardY(int cell) { return 5 + cell; }
constexpr int homeCardY(int cell) { return 14 + cell; }

constexpr int kFrameRight = 75;
constexpr int kFrameBottom = 23;
constexpr int kWealthRow = 2;
constexpr int kWealthColumn = 67;
constexpr int kMoveLineRow = 22;
constexpr int kMoveLineColumn = 60;
constexpr int kMoveLineWidth = 14;

// The column of the title row at which a title of this length starts.
int titleColumn(std::size_t length);

struct BoardScene {
  const CardBoard& board;
  std::uint32_t wealth;
  std::string_view title;
  const unsigned char* boxChars;  // the kit's eight frame characters
  char moveSource;                // the move line's source; 0 while no move line is shown
};

Picture paintBoard(const BoardScene& scene);

}  // namespace game
