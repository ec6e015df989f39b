// The PlayerRecord codec: field by field, little-endian, byte-exact in both directions.
#include "players/player_record.h"

#include <cstring>

using namespace record_layout;

namespace {

static_assert(kReservedAt + sizeof(PlayerRecord::reserved) == kPlayerRecordSize);
static_assert(kBoardColumnsAt + sizeof(CardBoard::boardColumns) == kFreeSlotsAt);

void putUint32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::int16_t getInt16(const std::uint8_t* in) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

void putInt16(std::uint8_t* out, std::int16_t value) {
  auto bits = static_cast<std::uint16_t>(value);
  out[0] = static_cast<std::uint8_t>(bits & 0xFF);
  out[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::uint32_t getUint32(const std::uint8_t* in) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return value;
}

PlayerRecord emptyPlayerRecord() {
  PlayerRecord record;
  std::memset(&record, 0, sizeof record);
  return record;
}

void encodePlayerRecord(const PlayerRecord& record, std::uint8_t out[kPlayerRecordSize]) {
  std::memcpy(out + kHandleAt, record.handle, sizeof record.handle);
  std::memcpy(out + kUserNameAt, record.userName, sizeof record.userName);
  putInt16(out + kHomeBbsAt, record.homeBbs);
  putInt16(out + kLastDayAt, record.lastDay);
  putUint32(out + kWealthAt, record.wealth);
  putInt16(out + kRecordNoAt, record.recordNo);
  std::memcpy(out + kBoardColumnsAt, record.board.boardColumns, sizeof record.board.boardColumns);
  std::memcpy(out + kFreeSlotsAt, record.board.freeSlots, sizeof record.board.freeSlots);
  std::memcpy(out + kHomeCellsAt, record.board.homeCells, sizeof record.board.homeCells);
  putInt16(out + kGamesWonAt, record.gamesWon);
  putInt16(out + kGamesPlayedAt, record.gamesPlayed);
  putInt16(out + kGamesTodayAt, record.gamesToday);
  out[kSavedGameAt] = record.savedGame;
  std::memcpy(out + kReservedAt, record.reserved, sizeof record.reserved);
}

PlayerRecord decodePlayerRecord(const std::uint8_t in[kPlayerRecordSize]) {
  PlayerRecord record = emptyPlayerRecord();
  std::memcpy(record.handle, in + kHandleAt, sizeof record.handle);
  std::memcpy(record.userName, in + kUserNameAt, sizeof record.userName);
  record.homeBbs = getInt16(in + kHomeBbsAt);
  record.lastDay = getInt16(in + kLastDayAt);
  record.wealth = getUint32(in + kWealthAt);
  record.recordNo = getInt16(in + kRecordNoAt);
  std::memcpy(record.board.boardColumns, in + kBoardColumnsAt, sizeof record.board.boardColumns);
  std::memcpy(record.board.freeSlots, in + kFreeSlotsAt, sizeof record.board.freeSlots);
  std::memcpy(record.board.homeCells, in + kHomeCellsAt, sizeof record.board.homeCells);
  record.gamesWon = getInt16(in + kGamesWonAt);
  record.gamesPlayed = getInt16(in + kGamesPlayedAt);
  record.gamesToday = getInt16(in + kGamesTodayAt);
  record.savedGame = in[kSavedGameAt];
  std::memcpy(record.reserved, in + kReservedAt, sizeof record.reserved);
  return record;
}

void setRecordString(char* field, std::size_t fieldSize, const char* text) {
  if (fieldSize == 0) return;
  std::memset(field, 0, fieldSize);
  if (text) std::memcpy(field, text, strnlen(text, fieldSize - 1));
}

bool isDeletedHandle(const char* handle, std::size_t fieldSize) {
  static constexpr char kDeleted[] = "deleted";
  constexpr std::size_t kLength = sizeof kDeleted - 1;
  // The text must end right after "Deleted": within the field, by a NUL or by the field's end.
  if (fieldSize < kLength) return false;
  for (std::size_t i = 0; i < kLength; ++i) {
    if (lowerAscii(handle[i]) != kDeleted[i]) return false;
  }
  return fieldSize == kLength || handle[kLength] == '\0';
}
