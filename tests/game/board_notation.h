// A compact text form of a board for the game's tests:
//
//   "1: KS QH JC | 2: | free: 5D - - - | home: AH - - -"
//
// A column lists its cards from row 0 (dealt first) to its top. Cards are a rank (A 2..9 T J Q
// K, or 10) and a suit (H C D S); "-" is an empty cell. Sections left out are empty.
#pragma once

#include <string>

#include "players/player_record.h"

// The card value of "QH", "10S", "AD"; 0 for anything else.
int card(const std::string& text);
CardBoard parseBoard(const std::string& text);
