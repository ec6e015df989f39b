// PLAYER.DAT and CURRENT.DAY: reading and writing one record by its number, the current day,
// and the in-memory player list in its three orders.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_moves.h"
#include "players/player_record.h"

struct PlayerListEntry {
  std::int16_t recordNo;
  char handle[21];
  char userName[51];
  std::int16_t homeBbs;
  std::uint32_t wealth;
};

namespace players {

// PLAYER.DAT holds at most this many records: record numbers are 16-bit (0 to 32767).
constexpr int kMaxPlayers = 32768;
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
// Adding and changing records while other nodes use the file. Each of these holds PLAYER.DAT
// exclusively from its read to its write, so nothing another node writes in between is lost.

// What appendPlayerRecord did.
struct AppendOutcome {
  int recordNo = -1;  // where the record was written; -1 when it was not
  int clashAt = -1;   // the live record that clash() picked, when there was one
  bool full = false;  // the file already holds the most records a 16-bit number can name
};
// Adds a record after the last one: its number is the file's length in whole records at that
// moment (a torn tail is overwritten), never a number worked out before, and never that of a
// deleted player, whose message file may still be waiting. First every live record is shown to
// clash (when given); if it answers true for one, nothing is written. The record's recordNo
// field is set to the number it was written at. A failure to open the file ends the run with
// error level 1.
AppendOutcome appendPlayerRecord(PlayerRecord& record, const std::function<bool(const PlayerRecord&)>& clash = {});
// Reads the record at recordNo and lets change alter it; writes it back when change returns
// true. False when the record does not lie whole in the file, change declined, or the write
// failed (shown and logged). A missing file is not created.
bool updatePlayerRecord(int recordNo, const std::function<bool(PlayerRecord&)>& change);

// Many changes in a row (the league's merge of a packet): the same append and update as above,
// made while the file stays held, since opening and locking it for every record costs far more
// than the record. Changes are gathered in memory while the file is held and written out, in as
// few writes as the positions allow, before it is let go: after kHoldMs (taken again after
// kLetInMs, longer than the pause of the collision retry, so other nodes wait no more than a
// moment), when kMaxPending records wait, before a clash search reads the file, and at the end.
// Each change reads what it changes inside the hold, so what other nodes wrote in a gap is seen.
class PlayerFileBatch {
 public:
  static constexpr int kHoldMs = 100;
  static constexpr int kLetInMs = 60;
  static constexpr std::size_t kMaxPending = 4096;

  PlayerFileBatch() = default;
  ~PlayerFileBatch();
  PlayerFileBatch(const PlayerFileBatch&) = delete;
  PlayerFileBatch& operator=(const PlayerFileBatch&) = delete;

  // The outcome and the answer say what the batch will write; release() says whether it was.
  AppendOutcome append(PlayerRecord& record, const std::function<bool(const PlayerRecord&)>& clash = {});
  bool update(int recordNo, const std::function<bool(PlayerRecord&)>& change);
  // Only the player file marked is changed: another file at its name (the tournament reset and
  // a new one begun), or none, counts as missing, and foreignFile() says so afterwards.
  void onlyIn(const platform::FileMark& mark) { only_ = &mark; }
  bool foreignFile() const { return foreign_; }
  // Marks the file the batch holds now; false when it holds none.
  bool markHeldFile(platform::FileMark& mark) const;
  // A player file that exists but cannot be opened ends the run with error level 1, unless
  // this was called: then the change fails (shown and logged) and openFailed() says why. The
  // exit routine saves this way, so that it still cleans up after itself.
  void keepRunningOnOpenFailure() { exitOnOpenFailure_ = false; }
  bool openFailed() const { return openFailed_; }
  // Writes what waits and lets the file go now (the next change takes it again). False when any
  // write of this batch failed (shown and logged when it happened); the changes of that write
  // are lost.
  bool release();

 private:
  using Image = std::array<std::uint8_t, kPlayerRecordSize>;
  std::FILE* hold(bool create);
  bool flush();
  bool writeSpan(long first, const std::uint8_t* bytes, std::size_t count);
  std::FILE* file_ = nullptr;
  std::int64_t heldSince_ = 0;
  bool dayStored_ = false;
  bool failed_ = false;
  bool exitOnOpenFailure_ = true;
  bool openFailed_ = false;
  bool foreign_ = false;
  const platform::FileMark* only_ = nullptr;
  long storedRecords_ = 0;  // whole records in the file while it is held
  long records_ = 0;        // the same with the appends that wait
  std::map<int, Image> pending_;
};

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
