// Best-first search over single-card moves, with a visited set of positions that differ only
// in the order of columns, free cells or home cells counted as one.
#include "support/solver.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <unordered_set>

#include "game/board.h"
#include "game/deal.h"
#include "game/random.h"
#include "game/cards.h"
#include "game/rules.h"

namespace {

using game::PlaceMove;

constexpr std::size_t kSearchLimit = 200000;

struct Node {
  CardBoard board;
  int parent;
  PlaceMove move;
  int depth;
};

void applyWithHomeMoves(CardBoard& board, PlaceMove move) {
  game::applyMove(board, move.from, move.to);
  for (const PlaceMove& home : game::autoHomeMoves(board)) game::applyMove(board, home.from, home.to);
}

std::string canonical(const CardBoard& board) {
  std::vector<std::string> columns;
  for (int c = 0; c < kColumns; ++c)
    columns.emplace_back(reinterpret_cast<const char*>(board.boardColumns[c]), game::cardsInColumn(board, c));
  std::sort(columns.begin(), columns.end());
  std::string key;
  for (const std::string& column : columns) key += column + '|';
  std::string cells(reinterpret_cast<const char*>(board.freeSlots), 4);
  std::string homes(reinterpret_cast<const char*>(board.homeCells), 4);
  std::sort(cells.begin(), cells.end());
  std::sort(homes.begin(), homes.end());
  return key + cells + homes;
}

int cardsHome(const CardBoard& board) {
  int home = 0;
  for (int value : board.homeCells)
    if (value) home += game::rankOf(value) + 1;
  return home;
}

// Lower is closer to a win: cards still out, the cards piled on the next card each suit needs,
// and the free cells in use.
int estimate(const CardBoard& board) {
  int nextRank[game::kSuits] = {};
  for (int value : board.homeCells)
    if (value) nextRank[game::suitOf(value)] = game::rankOf(value) + 1;
  int buried = 0;
  for (int c = 0; c < kColumns; ++c) {
    int count = game::cardsInColumn(board, c);
    for (int row = 0; row < count; ++row) {
      int value = board.boardColumns[c][row];
      if (game::rankOf(value) == nextRank[game::suitOf(value)]) buried += count - 1 - row;
    }
  }
  int used = 0;
  for (int value : board.freeSlots)
    if (value) ++used;
  return 3 * (52 - cardsHome(board)) + 2 * buried + used;
}

std::vector<PlaceMove> singleCardMoves(const CardBoard& board) {
  std::vector<PlaceMove> moves;
  std::vector<char> sources;
  for (int c = 0; c < kColumns; ++c)
    if (!game::columnEmpty(board, c)) sources.push_back(game::columnPlace(c));
  for (int f = 0; f < 4; ++f)
    if (board.freeSlots[f]) sources.push_back(game::freePlace(f));
  for (char from : sources) {
    int value = game::cardAt(board, from);
    for (int h = 0; h < 4; ++h)
      if (game::canPlace(board, value, board.homeCells[h], game::PlaceRule::Home)) {
        moves.push_back({from, game::homePlace(h)});
        break;
      }
    bool triedEmpty = false;
    for (int c = 0; c < kColumns; ++c) {
      char to = game::columnPlace(c);
      if (to == from || game::columnFull(board, c)) continue;
      if (game::columnEmpty(board, c)) {
        // One empty column stands for all; a lone card gains nothing by moving to one.
        if (triedEmpty || (game::isColumnPlace(from) && game::cardsInColumn(board, game::columnIndex(from)) == 1))
          continue;
        triedEmpty = true;
        moves.push_back({from, to});
      } else if (game::canPlace(board, value, game::cardAt(board, to), game::PlaceRule::Column)) {
        moves.push_back({from, to});
      }
    }
    if (game::isColumnPlace(from))
      for (int f = 0; f < 4; ++f)
        if (board.freeSlots[f] == 0) {
          moves.push_back({from, game::freePlace(f)});
          break;
        }
  }
  return moves;
}

char keyFor(char place) { return game::placeLabel(place); }

}  // namespace

std::vector<std::string> solveToKeys(const CardBoard& start) {
  std::vector<Node> nodes{{start, -1, {0, 0}, 0}};
  std::unordered_set<std::string> seen{canonical(start)};
  using Entry = std::pair<int, int>;  // estimate, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  open.push({estimate(start), 0});
  int found = -1;
  while (!open.empty() && nodes.size() < kSearchLimit) {
    int current = open.top().second;
    open.pop();
    CardBoard board = nodes[current].board;
    for (const PlaceMove& move : singleCardMoves(board)) {
      CardBoard next = board;
      applyWithHomeMoves(next, move);
      bool won = game::allCardsHome(next);
      if (!won && game::countMoves(next) == 0) continue;
      if (!seen.insert(canonical(next)).second) continue;
      nodes.push_back({next, current, move, nodes[current].depth + 1});
      if (won) { found = static_cast<int>(nodes.size()) - 1; break; }
      open.push({estimate(next) + nodes.back().depth / 8, static_cast<int>(nodes.size()) - 1});
    }
    if (found >= 0) break;
  }
  if (found < 0) return {};

  std::vector<PlaceMove> path;
  for (int n = found; nodes[n].parent >= 0; n = nodes[n].parent) path.push_back(nodes[n].move);
  std::reverse(path.begin(), path.end());

  std::vector<std::string> keys;
  CardBoard board = start;
  for (const PlaceMove& move : path) {
    std::string k{keyFor(move.from), keyFor(move.to)};
    if (game::isColumnPlace(move.from) && game::isColumnPlace(move.to) &&
        game::asksColumnOrSingle(board, move.from, move.to))
      k += 'S';
    applyWithHomeMoves(board, move);
    if (!game::allCardsHome(board) && game::countMoves(board) == 1) k += ' ';
    keys.push_back(k);
  }
  return keys;
}

CardBoard solvableDeal() {
  game::seedRandom(20260101);
  auto order = game::drawDealOrder();
  CardBoard board;
  std::memset(&board, 0, sizeof board);
  for (int k = 0; k < 52; ++k) board.boardColumns[k % 8][k / 8] = order[k];
  return board;
}
