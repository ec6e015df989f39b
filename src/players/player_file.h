// PLAYER.DAT and CURRENT.DAY: reading and writing one record by its number, the current day,
// and the in-memory player list in its three orders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "players/player_record.h"

struct PlayerListEntry {
  std::int16_t recordNo;
  char handle[21];
  char userName[51];
  std::int16_t homeBbs;
  std::uint32_t wealth;
};

namespace players {

constexpr int kPlayerFile = 1;   // target / source 1: PLAYER.DAT; other: OUT\ or IN\ ZAB_KS_P.DAT

// Orders of loadPlayerList.
constexpr int kOrderHomeBbs = 0;  // homeBbs highest first (signed), equal keys later record first
constexpr int kOrderWealth = 1;   // wealth highest first (unsigned), equal keys later record first
                                  // any other value: reverse file order

extern std::int16_t currentDay;
extern PlayerRecord currentPlayer;   // the caller's record
extern PlayerRecord otherPlayer;     // a second record where a step needs one
extern std::vector<PlayerListEntry> playerList;
// True from the end of start-up until login loads the caller's record; the exit routine saves
// the current player only while it is false.
extern bool noPlayer;

// Writes the 253 bytes at recordNo x 253; a position past the end extends the file, a negative
// one is not written. CURRENT.DAY is filled in with currentDay only when it holds no day yet.
// A failure to open the player file ends the run with error level 1.
void writePlayerRecord(const PlayerRecord& record, int recordNo, int target);
// 0 on success, -1 when the file is missing or the position cannot be reached (negative). A
// record at or past the end leaves the buffer as it was apart from recordNo; a record that lies
// only partly in the file fills the buffer as far as the file goes. Refreshes currentDay.
int readPlayerRecord(PlayerRecord& record, int recordNo, int source);
// Rebuilds playerList from PLAYER.DAT in the given order, skipping deleted records (their
// positions still count) and a torn last record. Refreshes currentDay.
void loadPlayerList(int order);
void freePlayerList();

// CURRENT.DAY: two bytes, a little-endian int16. A missing file is day 0 for the list load; a
// file holding fewer than two bytes stores no day and leaves currentDay as it was.
std::string currentDayPath();
std::string playerFilePath();

}  // namespace players
