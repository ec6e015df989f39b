// A small patience solver for tests: finds a way to win a board with single-card moves, the
// game's own moves home made after each one, and turns it into the keys a player would type.
#pragma once

#include <string>
#include <vector>

#include "players/player_record.h"

// The keys of a winning game from this board (no moves made on it yet), one string per move:
// source and destination keys, then 'S' when the game will ask whether the whole column is meant,
// then a key for each "only one legal move left" caution the move brings. Empty when no
// solution was found within the search limit.
std::vector<std::string> solveToKeys(const CardBoard& board);

// The deal the game makes from seed 20260101, one the solver wins: for tests that play a whole
// game to the end.
CardBoard solvableDeal();
