// The move rules over small positions: placement rules, capacity, run planning, the safe moves
// home and the count of moves left.
#include <gtest/gtest.h>

#include "game/board.h"
#include "game/board_notation.h"
#include "game/cards.h"
#include "game/rules.h"

using namespace game;

TEST(CardEncoding, ValuesSuitsAndRanks) {
  EXPECT_EQ(card("2H"), 1);
  EXPECT_EQ(card("KH"), 12);
  EXPECT_EQ(card("AH"), 13);
  EXPECT_EQ(card("AC"), 26);
  EXPECT_EQ(card("AS"), 52);
  EXPECT_EQ(rankOf(13), Ace);
  EXPECT_EQ(suitOf(39), Diamonds);
  EXPECT_TRUE(isRed(card("5D")));
  EXPECT_FALSE(isRed(card("5C")));
  EXPECT_TRUE(oppositeColours(card("5D"), card("6S")));
  EXPECT_FALSE(oppositeColours(card("5D"), card("6H")));
}

TEST(PlaceKeys, KeysAndLabelsAreInverse) {
  const std::string keys = "ASDFZXCV", places = "ABCDMNOP";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keyToPlace(keys[i]), places[i]);
    EXPECT_EQ(placeLabel(places[i]), keys[i]);
  }
  for (char unchanged : std::string("5 QRI1")) EXPECT_EQ(keyToPlace(unchanged), unchanged);
}

TEST(Board, TopRowOfEmptyAndOneCardColumnsIsZero) {
  CardBoard board = parseBoard("1: 5H | 3: 5H 4S 3D");
  EXPECT_EQ(topRow(board, 0), 0);
  EXPECT_EQ(topRow(board, 1), 0);
  EXPECT_EQ(topRow(board, 2), 2);
  EXPECT_TRUE(columnEmpty(board, 1));
  EXPECT_FALSE(columnEmpty(board, 0));
}

TEST(CanPlace, RuleTable) {
  CardBoard none = parseBoard("");
  struct Case { const char* card; const char* target; PlaceRule rule; bool allowed; };
  const Case cases[] = {
      {"KS", "-", PlaceRule::FreeCell, true},
      {"KS", "2H", PlaceRule::FreeCell, false},
      {"KS", "-", PlaceRule::Column, true},
      {"5H", "6S", PlaceRule::Column, true},
      {"5H", "6C", PlaceRule::Column, true},
      {"5H", "6D", PlaceRule::Column, false},   // same colour
      {"5H", "7S", PlaceRule::Column, false},   // not one smaller
      {"KS", "AH", PlaceRule::Column, false},   // nothing goes onto an Ace
      {"AH", "2S", PlaceRule::Column, true},
      {"AD", "-", PlaceRule::Home, true},
      {"2D", "-", PlaceRule::Home, false},      // only an Ace starts a home cell
      {"KD", "-", PlaceRule::Home, false},
      {"2D", "AD", PlaceRule::Home, true},
      {"2H", "AD", PlaceRule::Home, false},     // other suit
      {"3D", "AD", PlaceRule::Home, false},     // not next
      {"KD", "QD", PlaceRule::Home, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canPlace(none, card(c.card), card(c.target), c.rule), c.allowed)
        << c.card << " on " << c.target << " rule " << static_cast<int>(c.rule);
  }
}

TEST(CanPlace, SafeRuleWaitsForBothOppositeSuits) {
  struct Case { const char* board; const char* card; const char* target; bool allowed; };
  const Case cases[] = {
      {"home: 2H 2C 2S -", "3H", "2H", true},     // both black Twos home
      {"home: 2H 2C - -", "3H", "2H", false},     // one black Two only
      {"home: 2H 2C 2D -", "3H", "2H", false},    // a red Two does not count
      {"home: AH - - -", "2H", "AH", true},       // Twos always go
      {"home: - - - -", "AS", "-", true},         // Aces always go
      {"home: 5H 5C 5S -", "6H", "5H", true},     // a Five is one below a Six
      {"home: 5H 4C 5S -", "6H", "5H", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canPlace(parseBoard(c.board), card(c.card), card(c.target), PlaceRule::Safe), c.allowed)
        << c.board << " " << c.card;
  }
}

namespace {
// A board with `freeCells` empty free cells and `emptyColumns` empty columns.
CardBoard withSpace(int freeCells, int emptyColumns) {
  CardBoard board = parseBoard("free: 2H 3H 4H 5H");
  for (int f = 0; f < freeCells; ++f) board.freeSlots[f] = 0;
  for (int c = emptyColumns; c < kColumns; ++c) board.boardColumns[c][0] = static_cast<std::uint8_t>(20 + c);
  return board;
}
}  // namespace

TEST(RunCapacity, GameTableNotDoubling) {
  const int expected[5][7] = {
      {1, 2, 4, 7, 11, 16, 22},  {2, 4, 7, 11, 16, 22, 29}, {3, 6, 10, 15, 21, 28, 36},
      {4, 8, 13, 19, 26, 34, 43}, {5, 10, 16, 23, 31, 40, 50},
  };
  for (int f = 0; f <= 4; ++f)
    for (int e = 0; e <= 6; ++e) EXPECT_EQ(runCapacity(withSpace(f, e), '8'), expected[f][e]) << f << "/" << e;
  // The destination column is left out of the count when it is one of the empty ones.
  EXPECT_EQ(runCapacity(withSpace(2, 2), '1'), 6);
}

namespace {
const char* const kEleven = "1: QS JH 10S 9H 8S 7H 6S 5H 4S 3H 2S | 2: KH";
const char* const kRest = " | 3: 2D | 4: 3D | 5: 4D | 6: 5D | free: 6D 7D - -";
}  // namespace

TEST(PlanRun, Cases) {
  struct Case {
    std::string board;
    char from, to;
    RunPlan::Kind kind;
    int lowRow, count, capacity;
  };
  const Case cases[] = {
      // Two empty free cells and two empty columns: ten cards may go onto a column, not eleven.
      {std::string(kEleven) + kRest, '1', '2', RunPlan::TooMany, 0, 11, 10},
      {std::string("1: JH 10S 9H 8S 7H 6S 5H 4S 3H 2S | 2: QC") + kRest, '1', '2', RunPlan::Move, 0, 10, 10},
      // The run is searched down only as far as the card that fits the destination.
      {"1: 9C 8H 7S 6H | 2: 8D | 3: 2D | 4: 3D | 5: 4D | 6: 5D | 7: 6D | 8: 7D | free: - - - 9D",
       '1', '2', RunPlan::Move, 2, 2, 4},
      // Nothing fits a non-empty destination.
      {"1: 9C 8H | 2: 5D", '1', '2', RunPlan::NotARun, 0, 0, 0},
      // Twelve cards to an empty column with room for ten: the upper ten move.
      {"1: KD QS JD 10S 9D 8S 7D 6S 5D 4S 3D 2S | 2: 2H | 3: 3H | 4: 4H | 5: 5H | free: 6H 7H - -",
       '1', '8', RunPlan::Move, 2, 10, 10},
      // To an empty column the whole top run moves, however it started.
      {"1: 2H 9C 8H", '1', '2', RunPlan::Move, 1, 2, 50},
      {"1: 9C", '1', '2', RunPlan::Move, 0, 1, 50},
      // No eighteenth row: 16 cards and a run of two.
      {"1: 8S 7H | 2: 2H 3H 4H 5H 6H 7C 8C 2D 3D 4D 5D 6D 7D 8D 10S 9H", '1', '2', RunPlan::ColumnOverflow, 0, 2, 50},
  };
  for (const Case& c : cases) {
    RunPlan plan = planRun(parseBoard(c.board), c.from, c.to);
    EXPECT_EQ(plan.kind, c.kind) << c.board;
    if (plan.kind == RunPlan::NotARun) continue;
    EXPECT_EQ(plan.lowRow, c.lowRow) << c.board;
    EXPECT_EQ(plan.count, c.count) << c.board;
    EXPECT_EQ(plan.capacity, c.capacity) << c.board;
  }
}

TEST(PlanRun, ColumnOrSingleQuestionOnlyForARunToAnEmptyColumn) {
  EXPECT_TRUE(asksColumnOrSingle(parseBoard("1: 9C 8H"), '1', '2'));
  EXPECT_FALSE(asksColumnOrSingle(parseBoard("1: 8H"), '1', '2'));          // one card
  EXPECT_FALSE(asksColumnOrSingle(parseBoard("1: 9H 8H"), '1', '2'));       // top two not a run
  EXPECT_FALSE(asksColumnOrSingle(parseBoard("1: 9C 8H | 2: 9S"), '1', '2')); // destination not empty
}

TEST(AutoHomeMoves, OrderAndSafety) {
  struct Case { const char* board; std::vector<std::string> moves; };
  const Case cases[] = {
      {"1: 5S AH", {"1M"}},                                   // the Ace alone; 5S stays
      {"1: 3C AD | home: AH - - -", {"1N"}},                  // Ace to the first empty home cell
      {"1: KS 3H | home: 2H 2C 2S -", {"1M"}},
      {"1: KS 3H | home: 2H 2C - -", {}},
      {"1: 2H | free: AH - - -", {"AM", "1M"}},               // columns first, then free cells, repeated
      {"1: 3D 2D AD 2H AH", {"1M", "1M", "1N", "1N"}},  // one column, several cards in a pass
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const PlaceMove& m : autoHomeMoves(parseBoard(c.board))) got.push_back({m.from, m.to});
    EXPECT_EQ(got, c.moves) << c.board;
  }
}

TEST(CountMoves, EmptyPlacesAndPairs) {
  // Every place full, all tops red: no move at all, or exactly one when a free card fits.
  const char* full = "1: KH | 2: KD | 3: QH | 4: JD | 5: 10H | 6: 9D | 7: 8H | 8: 7D";
  EXPECT_EQ(countMoves(parseBoard(std::string(full) + " | free: 2D 3D 4D 6D")), 0);
  EXPECT_EQ(countMoves(parseBoard(std::string(full) + " | free: 2D 3D 4D 6C")), 1);
  EXPECT_EQ(countMoves(parseBoard(std::string(full) + " | free: 2D 3D 4D AC")), 4);   // AC to any empty home cell
  EXPECT_EQ(countMoves(parseBoard(std::string(full) + " | free: 2D 3D 4D -")), 11);
  // Four empty columns and empty free cells: 88, whatever else lies there.
  EXPECT_GE(countMoves(parseBoard("1: KH | 2: KD | 3: QH | 4: JD")), 88);
  // A column of 17 cards takes nothing more, so the red Two that would fit its black Three is
  // no move: the game is stuck, not down to its last move.
  const char* seventeen = "1: KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D KS QS JS 10S 9S 3S";
  const char* others = " | 2: KD | 3: QH | 4: JD | 5: 10H | 6: 9D | 7: 8H | 8: 7D | free: 2D 3D 4D 6D";
  EXPECT_EQ(countMoves(parseBoard(std::string(seventeen) + others)), 0);
}

TEST(BoardSoundness, SavedBoardsThatCanNotBePlayed) {
  CardBoard dealt = parseBoard("");
  for (int k = 0; k < 52; ++k) dealt.boardColumns[k % 8][k / 8] = static_cast<std::uint8_t>(k + 1);
  EXPECT_TRUE(boardIsSound(dealt));

  CardBoard partHome = parseBoard("");
  int k = 0;
  for (int value = 1; value <= 52; ++value)
    if (suitOf(value) != Hearts || rankOf(value) > 4) {
      partHome.boardColumns[k % 8][k / 8] = static_cast<std::uint8_t>(value);
      ++k;
    }
  partHome.homeCells[2] = static_cast<std::uint8_t>(card("5H"));
  EXPECT_TRUE(boardIsSound(partHome));

  auto changed = [&](auto change) { CardBoard b = dealt; change(b); return boardIsSound(b); };
  EXPECT_FALSE(changed([](CardBoard& b) { b.homeCells[0] = 4; }));   // Two..Five of hearts also in columns
  EXPECT_FALSE(changed([](CardBoard& b) { b.boardColumns[0][0] = 53; }));              // no such card
  EXPECT_FALSE(changed([](CardBoard& b) { b.boardColumns[0][0] = 255; }));
  EXPECT_FALSE(changed([](CardBoard& b) { b.boardColumns[1][0] = b.boardColumns[0][0]; }));  // twice
  EXPECT_FALSE(changed([](CardBoard& b) { b.boardColumns[0][3] = 0; }));               // a gap
  EXPECT_FALSE(changed([](CardBoard& b) { b.boardColumns[0][6] = 0; }));               // a card missing
  EXPECT_FALSE(changed([](CardBoard& b) { b.freeSlots[0] = b.boardColumns[0][6]; }));  // in two places
  EXPECT_FALSE(boardIsSound(parseBoard("")));
  CardBoard twoHeartsHomes = partHome;
  twoHeartsHomes.homeCells[3] = twoHeartsHomes.homeCells[2];
  EXPECT_FALSE(boardIsSound(twoHeartsHomes));
}
