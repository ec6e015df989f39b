// Place lookups and moves over a CardBoard value, and the soundness check for saved boards.
#include "game/board.h"

#include "game/cards.h"

namespace game {

int topRow(const CardBoard& board, int column) {
  for (int row = kColumnRows - 1; row > 0; --row)
    if (board.boardColumns[column][row] != 0) return row;
  return 0;
}

bool columnEmpty(const CardBoard& board, int column) { return board.boardColumns[column][0] == 0; }

bool columnFull(const CardBoard& board, int column) {
  return board.boardColumns[column][kColumnRows - 1] != 0;
}

int cardsInColumn(const CardBoard& board, int column) {
  return columnEmpty(board, column) ? 0 : topRow(board, column) + 1;
}

int cardAt(const CardBoard& board, char place) {
  if (isColumnPlace(place)) {
    int column = columnIndex(place);
    return board.boardColumns[column][topRow(board, column)];
  }
  if (isFreePlace(place)) return board.freeSlots[freeIndex(place)];
  if (isHomePlace(place)) return board.homeCells[homeIndex(place)];
  return 0;
}

bool applyMove(CardBoard& board, char from, char to) {
  int card = cardAt(board, from);
  if (card == 0) return false;
  if (isColumnPlace(to)) {
    if (columnFull(board, columnIndex(to))) return false;
  } else if (isFreePlace(to)) {
    if (board.freeSlots[freeIndex(to)] != 0) return false;
  } else if (!isHomePlace(to)) {
    return false;
  }

  if (isColumnPlace(from)) {
    int column = columnIndex(from);
    board.boardColumns[column][topRow(board, column)] = 0;
  } else if (isFreePlace(from)) {
    board.freeSlots[freeIndex(from)] = 0;
  } else if (isHomePlace(from)) {
    board.homeCells[homeIndex(from)] = 0;
  } else {
    return false;
  }

  auto value = static_cast<std::uint8_t>(card);
  if (isColumnPlace(to)) {
    int column = columnIndex(to);
    board.boardColumns[column][columnEmpty(board, column) ? 0 : topRow(board, column) + 1] = value;
  } else if (isFreePlace(to)) {
    board.freeSlots[freeIndex(to)] = value;
  } else {
    board.homeCells[homeIndex(to)] = value;
  }
  return true;
}

bool boardIsSound(const CardBoard& board) {
  int seen[kCards + 1] = {};
  auto count = [&](int value) {
    if (value == 0) return true;
    if (!isCard(value)) return false;
    return ++seen[value] == 1;
  };

  for (int column = 0; column < kColumns; ++column) {
    bool ended = false;
    for (int row = 0; row < kColumnRows; ++row) {
      int value = board.boardColumns[column][row];
      if (value == 0) { ended = true; continue; }
      if (ended || !count(value)) return false;
    }
  }
  for (int value : board.freeSlots)
    if (!count(value)) return false;

  bool suitHome[kSuits] = {};
  for (int value : board.homeCells) {
    if (value == 0) continue;
    if (!isCard(value) || suitHome[suitOf(value)]) return false;
    suitHome[suitOf(value)] = true;
    // A home cell shows its top card; the Ace and every rank below it lie beneath.
    for (int rank = Ace; rank <= rankOf(value); ++rank)
      if (!count(cardOf(suitOf(value), rank))) return false;
  }

  for (int value = 1; value <= kCards; ++value)
    if (seen[value] != 1) return false;
  return true;
}

bool allCardsHome(const CardBoard& board) {
  for (int column = 0; column < kColumns; ++column)
    if (!columnEmpty(board, column)) return false;
  for (int value : board.freeSlots)
    if (value != 0) return false;
  return true;
}

}  // namespace game
