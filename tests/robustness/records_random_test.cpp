// PLAYER.DAT, CURRENT.DAY and the saved boards inside the records, of seeded random length and
// content: the record codec, the player list, reading records by any number, login over a
// damaged file, the soundness check of saved boards, and games played on random boards. What
// must hold: reading never changes a file, the list holds only whole live records with
// terminated strings, login touches no record but the caller's, and a board the game plays on
// stays one deck.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/league_config.h"
#include "common/settings.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/deal.h"
#include "game/game_door.h"
#include "game/random.h"
#include "players/login.h"
#include "players/player_file.h"
#include "robustness/random_input.h"
#include "support/door_harness.h"

using robustness::RandomInput;

namespace {

constexpr std::size_t kRecord = kPlayerRecordSize;

std::string imageOf(const PlayerRecord& r) {
  std::uint8_t bytes[kRecord];
  encodePlayerRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), kRecord);
}

// A record image of random bytes, now and then with the names and numbers of a real player, a
// deleted handle, or strings that fill their fields without a NUL.
std::string randomRecord(RandomInput& in, const std::string& userName) {
  std::string bytes;
  for (std::size_t i = 0; i < kRecord; ++i) bytes.push_back(static_cast<char>(in.chance(60) ? 0 : in.byte()));
  static const std::vector<std::string> handles = {"Deleted", "DELETED", "deleteD", "Deleted!", "Ace", ""};
  if (in.chance(70)) {
    std::string handle = in.chance(80) ? in.word(handles) : std::string(21, 'H');
    bytes.replace(0, 21, (handle + std::string(21, '\0')).substr(0, 21));
    std::string name = in.chance(90) ? userName : std::string(51, 'U');
    bytes.replace(21, 51, (name + std::string(51, '\0')).substr(0, 51));
  }
  return bytes;
}

std::string randomPlayerFile(RandomInput& in, const std::vector<std::string>& names) {
  std::string file;
  for (int n = in.below(12); n > 0; --n) file += randomRecord(in, in.word(names));
  if (in.chance(30)) file += in.bytes(static_cast<int>(kRecord) - 1);  // a torn last record
  return file;
}

bool terminated(const char* field, std::size_t size) { return strnlen(field, size) < size; }

// A board holding the deck once: each card in a column (at most 17 high), a free cell, or under
// the top card of its suit's home pile.
CardBoard randomSoundBoard(RandomInput& in) {
  CardBoard board;
  std::memset(&board, 0, sizeof board);
  int homeRank[game::kSuits];
  for (int& rank : homeRank) rank = in.chance(50) ? -1 : in.below(game::kRanksPerSuit);
  for (int suit = 0; suit < game::kSuits; ++suit)
    if (homeRank[suit] >= 0) board.homeCells[suit] = static_cast<std::uint8_t>(game::cardOf(suit, homeRank[suit]));
  std::vector<int> loose;
  for (int card = 1; card <= game::kCards; ++card)
    if (game::rankOf(card) > homeRank[game::suitOf(card)]) loose.push_back(card);
  std::shuffle(loose.begin(), loose.end(), in.engine());
  for (int card : loose) {
    int free = in.below(4);
    if (in.chance(10) && board.freeSlots[free] == 0) {
      board.freeSlots[free] = static_cast<std::uint8_t>(card);
      continue;
    }
    int column = in.below(kColumns);
    while (game::columnFull(board, column)) column = (column + 1) % kColumns;
    int row = game::columnEmpty(board, column) ? 0 : game::topRow(board, column) + 1;
    board.boardColumns[column][row] = static_cast<std::uint8_t>(card);
  }
  return board;
}

class RobustRecords : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    players::currentDay = 0;
    players::freePlayerList();
    players::currentPlayer = emptyPlayerRecord();
    doorSettings = DoorSettings{};
    league::ownNumber = 0;
    league::checkForDupes = true;
  }
};

}  // namespace

TEST_F(RobustRecords, CodecGivesBackEveryByte) {
  RandomInput in(4001);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = randomRecord(in, in.bytes(60));
    PlayerRecord r = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    ASSERT_EQ(imageOf(r), bytes) << "case " << i;
  }
}

TEST_F(RobustRecords, RandomFilesLoadOnlyWholeLiveRecordsAndStayUnchanged) {
  RandomInput in(4002);
  const std::vector<std::string> names = {"Bob", "bob", "Ann Lee", ""};
  for (int i = 0; i < 150; ++i) {
    DoorHarness door;
    const std::string file = randomPlayerFile(in, names);
    const std::string day = in.bytes(in.chance(70) ? 2 : 5);
    door.writeFile("PLAYER.DAT", file);
    const bool hasDay = in.chance(80);
    if (hasDay) door.writeFile("CURRENT.DAY", day);
    const std::string what = "case " + std::to_string(i);

    std::set<int> live;
    for (std::size_t at = 0; at + kRecord <= file.size(); at += kRecord)
      if (!isDeletedHandle(file.data() + at, 21)) live.insert(static_cast<int>(at / kRecord));

    for (int order : {players::kOrderWealth, players::kOrderHomeBbs, -1, 7}) {
      players::currentDay = 99;
      ASSERT_EQ(door.run([&] { players::loadPlayerList(order); }), -1) << what;
      std::set<int> loaded;
      for (const PlayerListEntry& e : players::playerList) {
        loaded.insert(e.recordNo);
        EXPECT_TRUE(terminated(e.handle, sizeof e.handle)) << what;
        EXPECT_TRUE(terminated(e.userName, sizeof e.userName)) << what;
      }
      EXPECT_EQ(loaded, live) << what;
      EXPECT_EQ(players::playerList.size(), live.size()) << what;
      const int expectedDay = !hasDay ? 0 : day.size() >= 2 ? static_cast<std::int16_t>(
                                                                  static_cast<unsigned char>(day[0]) |
                                                                  static_cast<unsigned char>(day[1]) << 8)
                                                            : 99;
      EXPECT_EQ(players::currentDay, expectedDay) << what;
    }

    // Records by any number: a whole one comes back as stored, the rest are refused or leave
    // the buffer; a negative number is never an offset.
    const int records = static_cast<int>(file.size() / kRecord);
    for (int number : {0, records - 1, records, records + 1, -1, -32768, INT_MIN, INT_MAX, 40000}) {
      PlayerRecord r = emptyPlayerRecord();
      std::memset(r.reserved, 0x5A, sizeof r.reserved);
      int result = 0;
      ASSERT_EQ(door.run([&] { result = players::readPlayerRecord(r, number, players::kPlayerFile); }), -1) << what;
      if (number < 0) {
        EXPECT_EQ(result, -1) << what;
        continue;
      }
      EXPECT_EQ(result, 0) << what << " record " << number;
      if (number < records) {
        EXPECT_EQ(imageOf(r), file.substr(static_cast<std::size_t>(number) * kRecord, kRecord)) << what;
      } else if (static_cast<std::size_t>(number) * kRecord >= file.size()) {
        EXPECT_EQ(r.reserved[0], 0x5A) << what << ": a record past the end changed the buffer";
      }
    }
    EXPECT_EQ(door.readFile("PLAYER.DAT"), file) << what << ": reading changed PLAYER.DAT";
    EXPECT_TRUE(!hasDay || door.readFile("CURRENT.DAY") == day) << what << ": reading changed CURRENT.DAY";
  }
}

TEST_F(RobustRecords, LoginOverADamagedFileTouchesOnlyTheCallersRecord) {
  RandomInput in(4003);
  const std::vector<std::string> names = {"Test Caller", "TEST CALLER", "Someone Else", "Test"};
  for (int i = 0; i < 150; ++i) {
    reset();
    DoorHarness door;
    std::string file = randomPlayerFile(in, names);
    door.writeFile("PLAYER.DAT", file);
    door.writeFile("CURRENT.DAY", std::string("\x03\x00", 2));
    // Join under a handle, say no to instructions; a returning caller needs no keys.
    door.keys("Y" + in.bytes(25, "abcXYZ \x1b\b") + "\rN" + "Zed\rN" + "Qix\rN");
    const std::string what = "case " + std::to_string(i);
    int level = door.run([] { players::login(); });
    const std::string after = door.readFile("PLAYER.DAT");
    EXPECT_TRUE(level == -1 || level == 0) << what << ": level " << level;

    // Where login may write: the caller's own record, found by name, or the one it enrols.
    int touched = -1;
    if (level == -1) {
      touched = players::currentPlayer.recordNo;
      EXPECT_EQ(after.substr(static_cast<std::size_t>(touched) * kRecord, kRecord), imageOf(players::currentPlayer))
          << what;
    }
    for (std::size_t at = 0; at + kRecord <= file.size(); at += kRecord) {
      if (static_cast<int>(at / kRecord) == touched) continue;
      EXPECT_EQ(after.substr(at, kRecord), file.substr(at, kRecord)) << what << ": record " << at / kRecord;
    }
    EXPECT_EQ(door.readFile("CURRENT.DAY"), std::string("\x03\x00", 2)) << what;
  }
}

TEST_F(RobustRecords, ReturningCallerWithAWrongRecordNumberKeepsTheOtherPlayers) {
  // Record 1 is the caller's, but its own number field says 0: writing the caller back there
  // would overwrite the first player.
  PlayerRecord first = emptyPlayerRecord(), caller = emptyPlayerRecord();
  setRecordString(first.handle, sizeof first.handle, "First");
  setRecordString(first.userName, sizeof first.userName, "First Player");
  first.wealth = 500;
  setRecordString(caller.handle, sizeof caller.handle, "Me");
  setRecordString(caller.userName, sizeof caller.userName, "Test Caller");
  caller.recordNo = 0;
  DoorHarness door;
  door.writeFile("PLAYER.DAT", imageOf(first) + imageOf(caller));
  ASSERT_EQ(door.run([] { players::login(); }), -1);
  EXPECT_EQ(players::currentPlayer.recordNo, 1);
  std::string after = door.readFile("PLAYER.DAT");
  ASSERT_EQ(after.size(), 2 * kRecord);
  EXPECT_EQ(after.substr(0, kRecord), imageOf(first));
}

TEST_F(RobustRecords, SavedBoardsAreSoundExactlyWhenTheyHoldOneDeck) {
  RandomInput in(4004);
  for (int i = 0; i < 3000; ++i) {
    CardBoard board = randomSoundBoard(in);
    ASSERT_TRUE(game::boardIsSound(board)) << "case " << i;

    // One damaged byte anywhere: a second copy of a card, a card lost, a value past the deck,
    // or a gap inside a column.
    CardBoard damaged = board;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&damaged);
    std::size_t at = in.below(sizeof damaged);
    std::uint8_t value = in.chance(50) ? static_cast<std::uint8_t>(in.below(53)) : in.byte();
    if (value == bytes[at]) continue;
    bytes[at] = value;
    // Whether the change still leaves a sound board is for the checker to say; what it must
    // never do is accept a board with a card twice or missing, or a value that is no card.
    if (!game::boardIsSound(damaged)) continue;
    int seen[game::kCards + 1] = {};
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kColumnRows; ++r)
        if (damaged.boardColumns[c][r]) ++seen[damaged.boardColumns[c][r]];
    for (std::uint8_t v : damaged.freeSlots)
      if (v) ++seen[v];
    for (std::uint8_t v : damaged.homeCells)
      if (v)
        for (int rank = game::Ace; rank <= game::rankOf(v); ++rank) ++seen[game::cardOf(game::suitOf(v), rank)];
    for (int card = 1; card <= game::kCards; ++card) ASSERT_EQ(seen[card], 1) << "case " << i;
  }
  // Wholly random boards are almost never a deck; none of them may pass wrongly either.
  for (int i = 0; i < 3000; ++i) {
    CardBoard board;
    for (std::uint8_t& b : reinterpret_cast<std::uint8_t(&)[sizeof board]>(board)) b = in.byte();
    EXPECT_FALSE(game::boardIsSound(board));
  }
}

TEST_F(RobustRecords, GamesOnRandomSavedBoardsStayOneDeck) {
  RandomInput in(4005);
  // Few cases: each game draws every move, which costs in the sanitizer build.
  for (int i = 0; i < 3; ++i) {
    GameDoor game;
    game.door.terminal().setHangUpWhenEmpty(true);
    CardBoard board;
    const bool sound = in.chance(70);
    if (sound) {
      board = randomSoundBoard(in);
    } else {
      for (std::uint8_t& b : reinterpret_cast<std::uint8_t(&)[sizeof board]>(board))
        b = in.chance(50) ? 0 : static_cast<std::uint8_t>(in.below(60));
    }
    game.saveBoard(board);
    game.player.savedGame = static_cast<std::uint8_t>(in.chance(80) ? 1 : in.byte());
    const bool offered = game.player.savedGame == 1;
    // Continue the saved game (or take the new deal), then random moves and now and then a redraw.
    std::string keys = "NY ";
    for (int n = 0; n < 100; ++n) keys += in.word({"1", "2", "3", "4", "5", "6", "7", "8", "A", "S", "D", "F", "Z",
                                                   "X", "C", "V", " ", "R", " ", "\r", "\x1b", "\xff"});
    game.play(keys);
    const std::string what = "case " + std::to_string(i);
    EXPECT_TRUE(game::boardIsSound(game.player.board)) << what;
    EXPECT_GE(od::kit::screen().cursorRow(), 1) << what;
    EXPECT_LE(od::kit::screen().cursorRow(), od::kit::kScreenRows) << what;
    EXPECT_LE(od::kit::screen().cursorColumn(), od::kit::kScreenColumns) << what;
    // A damaged saved game is put aside for a new deal, never played on.
    EXPECT_EQ(game.count("is damaged"), offered && !game::boardIsSound(board) ? 1 : 0) << what;
  }
}
