// The placement rules, the multi-card capacity, run planning, safe moves home and the count of
// moves left.
#include "game/rules.h"

#include "game/board.h"
#include "game/cards.h"

namespace game {

namespace {

bool homeCellCounts(int home, int card) {
  return home != 0 && oppositeColours(home, card) && rankOf(home) >= rankOf(card) - 1;
}

}  // namespace

bool canPlace(const CardBoard& board, int card, int target, PlaceRule rule) {
  switch (rule) {
    case PlaceRule::FreeCell:
      return target == 0;
    case PlaceRule::Column:
      return target == 0 || (oppositeColours(card, target) && rankOf(card) == rankOf(target) - 1);
    case PlaceRule::Home:
      if (target == 0) return rankOf(card) == Ace;
      return suitOf(card) == suitOf(target) && rankOf(card) == rankOf(target) + 1;
    case PlaceRule::Safe: {
      if (!canPlace(board, card, target, PlaceRule::Home)) return false;
      if (target == 0 || rankOf(card) == Two) return true;
      // Only the two suits of the other colour can hold a card that might still need this
      // one as a place to go; both must be far enough up.
      int counting = 0;
      for (int home : board.homeCells)
        if (homeCellCounts(home, card)) ++counting;
      return counting == 2;
    }
  }
  return false;
}

int runCapacity(const CardBoard& board, char leaveOut) {
  int freeCells = 0;
  for (int value : board.freeSlots)
    if (value == 0) ++freeCells;
  int emptyColumns = 0;
  for (int column = 0; column < kColumns; ++column)
    if (columnEmpty(board, column) && !(isColumnPlace(leaveOut) && columnIndex(leaveOut) == column))
      ++emptyColumns;
  // One card plus, for the free cells alone and for each empty column added in turn, as many
  // as the free cells and the columns used so far can hold.
  return 1 + (emptyColumns + 1) * freeCells + emptyColumns * (emptyColumns + 1) / 2;
}

bool asksColumnOrSingle(const CardBoard& board, char from, char to) {
  int source = columnIndex(from);
  if (!columnEmpty(board, columnIndex(to)) || cardsInColumn(board, source) < 2) return false;
  int top = topRow(board, source);
  return canPlace(board, board.boardColumns[source][top], board.boardColumns[source][top - 1],
                  PlaceRule::Column);
}

RunPlan planRun(const CardBoard& board, char from, char to) {
  RunPlan plan;
  int source = columnIndex(from);
  int destination = columnIndex(to);
  const std::uint8_t* cards = board.boardColumns[source];
  bool destinationEmpty = columnEmpty(board, destination);
  int destinationTop = cardAt(board, to);
  int top = topRow(board, source);

  int row = top;
  for (;;) {
    if (!destinationEmpty && canPlace(board, cards[row], destinationTop, PlaceRule::Column)) break;
    if (row == 0) {
      if (!destinationEmpty) return plan;
      break;
    }
    if (!canPlace(board, cards[row], cards[row - 1], PlaceRule::Column)) {
      if (!destinationEmpty) return plan;
      break;
    }
    --row;
  }

  int count = top - row + 1;
  int capacity = runCapacity(board, to);
  plan.capacity = capacity;
  if (destinationEmpty && capacity < count) {
    row += count - capacity;
    count = capacity;
  }
  plan.lowRow = row;
  plan.count = count;
  if (capacity < count) {
    plan.kind = RunPlan::TooMany;
  } else if (cardsInColumn(board, destination) + count > kColumnRows) {
    plan.kind = RunPlan::ColumnOverflow;
  } else {
    plan.kind = RunPlan::Move;
  }
  return plan;
}

std::vector<PlaceMove> autoHomeMoves(CardBoard board) {
  std::vector<PlaceMove> moves;
  auto tryMove = [&](char from, char home) {
    int card = cardAt(board, from);
    if (card == 0 || !canPlace(board, card, cardAt(board, home), PlaceRule::Safe)) return false;
    applyMove(board, from, home);
    moves.push_back({from, home});
    return true;
  };
  for (bool moved = true; moved;) {
    moved = false;
    for (int column = 0; column < kColumns; ++column)
      for (int home = 0; home < 4; ++home) moved |= tryMove(columnPlace(column), homePlace(home));
    for (int cell = 0; cell < 4; ++cell)
      for (int home = 0; home < 4; ++home) moved |= tryMove(freePlace(cell), homePlace(home));
  }
  return moves;
}

int countMoves(const CardBoard& board) {
  int count = 0;
  for (int value : board.freeSlots)
    if (value == 0) count += 11;
  for (int column = 0; column < kColumns; ++column)
    if (columnEmpty(board, column)) count += 11;

  for (int home = 0; home < 4; ++home) {
    int target = board.homeCells[home];
    for (int column = 0; column < kColumns; ++column)
      if (!columnEmpty(board, column) &&
          canPlace(board, cardAt(board, columnPlace(column)), target, PlaceRule::Home))
        ++count;
    for (int value : board.freeSlots)
      if (value != 0 && canPlace(board, value, target, PlaceRule::Home)) ++count;
  }
  for (int column = 0; column < kColumns; ++column) {
    // A full column takes nothing more (the eighteenth-row refusal), so it offers no move.
    if (columnFull(board, column)) continue;
    int target = cardAt(board, columnPlace(column));
    for (int value : board.freeSlots)
      if (value != 0 && canPlace(board, value, target, PlaceRule::Column)) ++count;
    for (int other = 0; other < kColumns; ++other)
      if (other != column && !columnEmpty(board, other) &&
          canPlace(board, cardAt(board, columnPlace(other)), target, PlaceRule::Column))
        ++count;
  }
  return count;
}

}  // namespace game
