// PlayerRecord: the 253-byte record of PLAYER.DAT and of the league's player exchange, and its
// codec. Integers are little-endian; every field is encoded by itself, never by copying the
// struct. String fields are fixed byte arrays: the bytes after the NUL travel unchanged, so a
// decode followed by an encode gives back exactly the bytes read.
//
// Layout (offset, width): handle 0/21, userName 21/51, homeBbs 72/2, lastDay 74/2, wealth 76/4,
// recordNo 80/2, boardColumns 82/136, freeSlots 218/4, homeCells 222/4, gamesWon 226/2,
// gamesPlayed 228/2, gamesToday 230/2, savedGame 232/1, reserved 233/20.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kPlayerRecordSize = 253;
constexpr int kColumns = 8;
constexpr int kColumnRows = 17;

// The game fields of a record: column k, row i (0 = the card dealt first); 0 = no card.
struct CardBoard {
  std::uint8_t boardColumns[kColumns][kColumnRows];
  std::uint8_t freeSlots[4];
  std::uint8_t homeCells[4];
};

struct PlayerRecord {
  char handle[21];           // "Deleted" (any case) marks a deleted record
  char userName[51];         // the BBS's name for the caller; the login key
  std::int16_t homeBbs;      // league number of the home BBS; 0 = not yet assigned
  std::int16_t lastDay;      // tournament day of the last login
  std::uint32_t wealth;      // dollars
  std::int16_t recordNo;     // own position in PLAYER.DAT
  CardBoard board;
  std::int16_t gamesWon;
  std::int16_t gamesPlayed;
  std::int16_t gamesToday;
  std::uint8_t savedGame;    // 1 while the board holds an unfinished game
  std::uint8_t reserved[20];
};

// Where each field lies within the 253 bytes.
namespace record_layout {
constexpr std::size_t kHandleAt = 0;
constexpr std::size_t kUserNameAt = 21;
constexpr std::size_t kHomeBbsAt = 72;
constexpr std::size_t kLastDayAt = 74;
constexpr std::size_t kWealthAt = 76;
constexpr std::size_t kRecordNoAt = 80;
constexpr std::size_t kBoardColumnsAt = 82;
constexpr std::size_t kFreeSlotsAt = 218;
constexpr std::size_t kHomeCellsAt = 222;
constexpr std::size_t kGamesWonAt = 226;
constexpr std::size_t kGamesPlayedAt = 228;
constexpr std::size_t kGamesTodayAt = 230;
constexpr std::size_t kSavedGameAt = 232;
constexpr std::size_t kReservedAt = 233;
}  // namespace record_layout

// Little-endian integers inside a record image.
std::int16_t getInt16(const std::uint8_t* in);
void putInt16(std::uint8_t* out, std::int16_t value);
std::uint32_t getUint32(const std::uint8_t* in);

// A record of all zero bytes.
PlayerRecord emptyPlayerRecord();
void encodePlayerRecord(const PlayerRecord& record, std::uint8_t out[kPlayerRecordSize]);
PlayerRecord decodePlayerRecord(const std::uint8_t in[kPlayerRecordSize]);

// Copies text into a fixed string field, cut to leave room for the NUL; the rest is zeroed.
void setRecordString(char* field, std::size_t fieldSize, const char* text);
// True when the handle says "Deleted", ignoring case.
bool isDeletedHandle(const char* handle, std::size_t fieldSize);
