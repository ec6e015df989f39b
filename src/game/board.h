// The board as a value: looking up what lies on a place, taking a card off one place and putting
// it on another, and the check a saved board must pass before it is played on. The board is the
// CardBoard inside the player's record; nothing here draws or reads the terminal.
#pragma once

#include "players/player_record.h"

namespace game {

// The highest row 0..16 of the column that holds a card; 0 also for an empty column (row 0
// tells the two apart).
int topRow(const CardBoard& board, int column);
bool columnEmpty(const CardBoard& board, int column);
// True when the column has no row left for another card.
bool columnFull(const CardBoard& board, int column);
int cardsInColumn(const CardBoard& board, int column);

// The card a place offers: a column's top card, a free or home cell's card; 0 when empty or
// when the identifier names no place.
int cardAt(const CardBoard& board, char place);

// Moves the card on place `from` onto place `to`, whatever the rules say. False (and nothing
// changed) when `from` holds no card, `to` is a full column or an occupied free cell, or either
// identifier names no place.
bool applyMove(CardBoard& board, char from, char to);

// True when the board is one deck in a position the game can reach: only values 0..52, columns
// filled from row 0 without gaps, home cells of four different suits, and every card exactly
// once among the columns, the free cells and the piles the home cells stand for.
bool boardIsSound(const CardBoard& board);

// True when no card is left on a column or free cell.
bool allCardsHome(const CardBoard& board);

}  // namespace game
