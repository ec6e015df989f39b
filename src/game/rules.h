// The move rules as pure functions over a board: where a card may go, how many cards may move
// at once, which part of a column a multi-card move takes, which cards go home by themselves,
// and how many moves are left.
#pragma once

#include <vector>

#include "players/player_record.h"

namespace game {

enum class PlaceRule {
  FreeCell,  // an empty free cell takes any card
  Column,    // an empty column takes any card; else one rank lower in the opposite colour
  Home,      // an Ace on an empty cell; else the next rank of the same suit
  Safe,      // the home rule, but only when no card of the other colour could still need it
};

// Whether card may go onto target (0 = the place is empty) under the rule. The safe rule reads
// the board's home cells.
bool canPlace(const CardBoard& board, int card, int target, PlaceRule rule);

// How many cards may move at once with the board's empty free cells and empty columns, not
// counting the column `leaveOut` (a column identifier; any other character leaves none out).
int runCapacity(const CardBoard& board, char leaveOut);

// True when a move from column `from` to the empty column `to` has to ask whether the whole
// run or only the top card is meant.
bool asksColumnOrSingle(const CardBoard& board, char from, char to);

struct RunPlan {
  enum Kind {
    NotARun,        // no part of the column fits: the caller tries a single-card move
    TooMany,        // the fitting run is longer than the capacity
    ColumnOverflow, // the destination has no rows left for the run
    Move,           // rows lowRow..top move, `count` cards
  };
  Kind kind = NotARun;
  int lowRow = 0;
  int count = 0;
  int capacity = 0;
};

// Which cards of column `from` a move to column `to` takes. For a non-empty destination: the
// card of the top run that fits the destination's top card and everything above it. For an
// empty destination: the whole top run, or only its upper cards when the capacity is smaller.
RunPlan planRun(const CardBoard& board, char from, char to);

struct PlaceMove {
  char from;
  char to;
};

// The automatic moves home in the order the game makes them: passes over columns 1..8 (each
// against home cells M..P) and then free cells A..D, until a pass moves nothing.
std::vector<PlaceMove> autoHomeMoves(CardBoard board);

// The game's measure of moves left: 11 for every empty free cell and empty column, plus one
// for each allowed pair of column or free-cell card and home cell, free-cell card and column,
// and column top card and another column. 1 means one move left, 0 means the game is lost.
int countMoves(const CardBoard& board);

}  // namespace game
