// The 253-byte player record against a hand-made image: every field at its offset, and the
// bytes after a string's NUL carried through unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "players/player_record.h"

namespace {

// A record image written byte by byte, independent of the codec.
std::vector<std::uint8_t> handMadeRecord() {
  std::vector<std::uint8_t> bytes(kPlayerRecordSize, 0);
  std::memcpy(&bytes[0], "Alice\0junk-after-nul", 21);   // 21 bytes: text, NUL, leftovers
  std::memcpy(&bytes[21], "Alice Smith\0", 12);
  bytes[60] = 'Q';                                       // leftover inside userName
  bytes[72] = 0xFE; bytes[73] = 0xFF;                    // homeBbs -2
  bytes[74] = 0x07; bytes[75] = 0x01;                    // lastDay 0x0107
  bytes[76] = 0x78; bytes[77] = 0x56; bytes[78] = 0x34; bytes[79] = 0x92;  // wealth 0x92345678
  bytes[80] = 0x03; bytes[81] = 0x02;                    // recordNo 0x0203
  for (int slot = 0; slot < 136; ++slot) bytes[82 + slot] = static_cast<std::uint8_t>(slot + 1);
  bytes[218] = 11; bytes[219] = 0; bytes[220] = 13; bytes[221] = 14;   // free cells
  bytes[222] = 21; bytes[223] = 22; bytes[224] = 0; bytes[225] = 24;   // home cells
  bytes[226] = 0x05; bytes[227] = 0x00;                  // gamesWon 5
  bytes[228] = 0x10; bytes[229] = 0x80;                  // gamesPlayed 0x8010 (negative)
  bytes[230] = 0x02; bytes[231] = 0x00;                  // gamesToday 2
  bytes[232] = 1;                                        // savedGame
  for (int i = 0; i < 20; ++i) bytes[233 + i] = static_cast<std::uint8_t>(0xA0 + i);
  return bytes;
}

TEST(PlayerRecordCodec, DecodesEveryFieldAtItsOffset) {
  const std::vector<std::uint8_t> bytes = handMadeRecord();
  const PlayerRecord r = decodePlayerRecord(bytes.data());
  EXPECT_STREQ(r.handle, "Alice");
  EXPECT_EQ(std::memcmp(r.handle + 6, "junk-after-nul", 14), 0);
  EXPECT_STREQ(r.userName, "Alice Smith");
  EXPECT_EQ(r.userName[39], 'Q');
  EXPECT_EQ(r.homeBbs, -2);
  EXPECT_EQ(r.lastDay, 0x0107);
  EXPECT_EQ(r.wealth, 0x92345678u);
  EXPECT_EQ(r.recordNo, 0x0203);
  EXPECT_EQ(r.board.boardColumns[0][0], 1);
  EXPECT_EQ(r.board.boardColumns[0][16], 17);
  EXPECT_EQ(r.board.boardColumns[1][0], 18);       // slot = column x 17 + row
  EXPECT_EQ(r.board.boardColumns[7][16], 136);
  EXPECT_EQ(r.board.freeSlots[0], 11);
  EXPECT_EQ(r.board.freeSlots[3], 14);
  EXPECT_EQ(r.board.homeCells[1], 22);
  EXPECT_EQ(r.board.homeCells[3], 24);
  EXPECT_EQ(r.gamesWon, 5);
  EXPECT_EQ(r.gamesPlayed, static_cast<std::int16_t>(0x8010));
  EXPECT_EQ(r.gamesToday, 2);
  EXPECT_EQ(r.savedGame, 1);
  EXPECT_EQ(r.reserved[0], 0xA0);
  EXPECT_EQ(r.reserved[19], 0xA0 + 19);
}

TEST(PlayerRecordCodec, RoundTripsAreByteExact) {
  std::vector<std::uint8_t> images = handMadeRecord();
  std::mt19937 random(253);
  for (int i = 0; i < 50; ++i) {
    for (std::size_t b = 0; b < kPlayerRecordSize; ++b) images.push_back(static_cast<std::uint8_t>(random()));
  }
  for (std::size_t at = 0; at < images.size(); at += kPlayerRecordSize) {
    std::uint8_t out[kPlayerRecordSize];
    encodePlayerRecord(decodePlayerRecord(&images[at]), out);
    ASSERT_EQ(std::memcmp(out, &images[at], kPlayerRecordSize), 0) << "record " << at / kPlayerRecordSize;
  }
}

TEST(PlayerRecordCodec, EmptyRecordIsAllZeroBytes) {
  std::uint8_t out[kPlayerRecordSize];
  std::memset(out, 0xCC, sizeof out);
  encodePlayerRecord(emptyPlayerRecord(), out);
  for (std::uint8_t b : out) ASSERT_EQ(b, 0);
}

TEST(PlayerRecordStrings, SetRecordStringCutsAndClears) {
  struct Case {
    const char* text;
    const char* stored;
  };
  const Case cases[] = {{"Bob", "Bob"}, {"", ""}, {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char field[21];
    std::memset(field, 'z', sizeof field);
    setRecordString(field, sizeof field, c.text);
    EXPECT_STREQ(field, c.stored);
    for (std::size_t i = std::strlen(c.stored); i < sizeof field; ++i) EXPECT_EQ(field[i], 0) << i;
  }
}

TEST(PlayerRecordStrings, DeletedHandleIsRecognisedInAnyCase) {
  struct Case {
    const char* handle;
    bool deleted;
  };
  const Case cases[] = {
      {"Deleted", true}, {"DELETED", true}, {"deleted", true}, {"dElEtEd", true},
      {"Deleted ", false}, {"Delete", false}, {"Deletedx", false}, {"", false}, {"Bob", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    char field[21] = {};
    std::strcpy(field, c.handle);
    EXPECT_EQ(isDeletedHandle(field, sizeof field), c.deleted);
  }
}

TEST(PlayerRecordStrings, HandleWithoutNulIsNotReadPastItsField) {
  // Heap blocks of exactly the field size: reading beyond them is caught by the address checker.
  auto full = std::make_unique<char[]>(21);
  std::memcpy(full.get(), "DeletedDeletedDeleted", 21);
  EXPECT_FALSE(isDeletedHandle(full.get(), 21));
  auto exact = std::make_unique<char[]>(7);
  std::memcpy(exact.get(), "DELETED", 7);
  EXPECT_TRUE(isDeletedHandle(exact.get(), 7));
}

}  // namespace
