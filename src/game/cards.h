// Cards and places: the one-byte card encoding (1..52, 0 = no card; within a suit Two..King
// come first and the Ace last), its suits, ranks and colours, and the one-character names of
// the board's places with the keys the player types for them.
#pragma once

#include <cstdint>

namespace game {

constexpr int kSuits = 4;
constexpr int kRanksPerSuit = 13;
constexpr int kCards = 52;

enum Suit { Hearts = 0, Clubs = 1, Diamonds = 2, Spades = 3 };
// Rank indexes: Ace lowest, King highest.
enum Rank { Ace = 0, Two = 1, Ten = 9, Jack = 10, Queen = 11, King = 12 };

constexpr int suitOf(int card) { return (card - 1) / kRanksPerSuit; }
constexpr int rankOf(int card) { return card % kRanksPerSuit; }
constexpr bool isRed(int card) { return suitOf(card) % 2 == 0; }
constexpr bool oppositeColours(int a, int b) { return suitOf(a) % 2 != suitOf(b) % 2; }
constexpr bool isCard(int value) { return value >= 1 && value <= kCards; }
// The value of a card given its suit and rank index.
constexpr int cardOf(int suit, int rank) { return suit * kRanksPerSuit + (rank == Ace ? kRanksPerSuit : rank); }

// Place identifiers: columns '1'..'8', free cells 'A'..'D', home cells 'M'..'P'.
constexpr bool isColumnPlace(char id) { return id >= '1' && id <= '8'; }
constexpr bool isFreePlace(char id) { return id >= 'A' && id <= 'D'; }
constexpr bool isHomePlace(char id) { return id >= 'M' && id <= 'P'; }
constexpr int columnIndex(char id) { return id - '1'; }
constexpr int freeIndex(char id) { return id - 'A'; }
constexpr int homeIndex(char id) { return id - 'M'; }
constexpr char columnPlace(int index) { return static_cast<char>('1' + index); }
constexpr char freePlace(int index) { return static_cast<char>('A' + index); }
constexpr char homePlace(int index) { return static_cast<char>('M' + index); }

// The typed key (upper case) to its place: S, D, F name free cells B, C, D and Z, X, C, V the
// home cells M..P. Every other character comes back unchanged.
char keyToPlace(char key);
// The letter shown on the board for a place: the inverse of keyToPlace.
char placeLabel(char place);

}  // namespace game
