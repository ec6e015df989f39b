// PLAYER.DAT, the league's player exchange files and CURRENT.DAY: one record read or written by
// its number, the current day, and the in-memory player list.
//
// Every access opens the file through the collision-retry opens, does one thing and closes it,
// so a lock never spans two operations: writers hold a file exclusively, readers deny writing.
// Nothing that reads ever changes the bytes on disk.
#include "players/player_file.h"

#include <fcntl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "common/identity.h"
#include "doorkit/od.h"
#include "platform/clock.h"
#include "platform/descriptor_io.h"
#include "platform/file_moves.h"
#include "platform/paths.h"
#include "common/share_open.h"

namespace players {
using common::nfopen;
using common::Share;

std::int16_t currentDay = 0;
PlayerRecord currentPlayer = emptyPlayerRecord();
PlayerRecord otherPlayer = emptyPlayerRecord();
std::vector<PlayerListEntry> playerList;
bool noPlayer = true;

namespace {

// The list load reads this many whole records at a time.
constexpr std::size_t kRecordsPerBlock = 256;

using namespace record_layout;

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  od::od_log_write(line);
}

// OUT\ZAB_KS_P.DAT or IN\ZAB_KS_P.DAT: the league's exchange of player records.
std::string exchangeFilePath(const char* folder) {
  return platform::doorPath(std::string(folder) + "\\" + identity::kBaseName + "_P.DAT");
}

// Two bytes, little-endian. A file holding fewer than two bytes stores no day: the day stays.
void readStoredDay(std::FILE* file) {
  std::uint8_t bytes[2];
  if (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) {
    currentDay = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
  }
}

long fileSize(std::FILE* file) { return platform::streamFileSize(file); }

// The day file is only filled in when it holds no day yet: the in-memory day may be older than
// what another node (or the day advance) has stored, and must never set the day back.
void storeDayIfMissing() {
  const std::string path = currentDayPath();
  std::FILE* file = nfopen(path, Share::DenyAll);
  if (!file) {
    od::_od_printf("ERROR OPENING %s to write current day.\n\r", path.c_str());
    logLine("ERROR Opening: %s to write current day", path.c_str());
    return;
  }
  if (fileSize(file) < 2) {
    const auto bits = static_cast<std::uint16_t>(currentDay);
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)};
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(bytes, 1, sizeof bytes, file);
  }
  std::fclose(file);
}

long recordOffset(int recordNo) { return static_cast<long>(recordNo) * static_cast<long>(kPlayerRecordSize); }

PlayerListEntry listEntryOf(const std::uint8_t* record, std::int16_t recordNo) {
  PlayerListEntry entry{};
  entry.recordNo = recordNo;
  // Stored strings need not hold a NUL; the entry's copy always ends in one.
  std::memcpy(entry.handle, record + kHandleAt, sizeof entry.handle - 1);
  std::memcpy(entry.userName, record + kUserNameAt, sizeof entry.userName - 1);
  entry.homeBbs = getInt16(record + kHomeBbsAt);
  entry.wealth = getUint32(record + kWealthAt);
  return entry;
}

// Positions 0..n-1 ordered by key, highest first, and among equal keys the later position
// first. A stable radix sort (a byte per pass, low byte first) over the positions taken in
// reverse: linear in n, and passes whose byte is the same for every key are skipped.
std::vector<std::uint32_t> descendingOrder(const std::vector<std::uint32_t>& keys) {
  const std::size_t n = keys.size();
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(n - 1 - i);
  std::vector<std::uint32_t> next(n);
  for (int shift = 0; shift < 32; shift += 8) {
    std::size_t start[257] = {};
    // Bucket 0 takes the highest byte value, so that the result runs from high to low.
    auto bucket = [&](std::uint32_t position) { return 255 - ((keys[position] >> shift) & 0xFF); };
    for (std::uint32_t position : order) ++start[bucket(position) + 1];
    if (std::find(std::begin(start), std::end(start), n) != std::end(start)) continue;
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (std::uint32_t position : order) next[start[bucket(position)]++] = position;
    order.swap(next);
  }
  return order;
}

// Puts the entries (read in file order) into list order: key highest first, among equal keys
// the later record first; any other order is the file reversed.
std::vector<PlayerListEntry> arrangeList(const std::vector<PlayerListEntry>& entries, int order) {
  std::vector<PlayerListEntry> list;
  list.reserve(entries.size());
  if (order != kOrderWealth && order != kOrderHomeBbs) {
    list.assign(entries.rbegin(), entries.rend());
    return list;
  }
  std::vector<std::uint32_t> keys(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // homeBbs is signed: shifting it by 2^15 keeps its order among unsigned numbers.
    keys[i] = order == kOrderWealth ? entries[i].wealth
                                    : static_cast<std::uint32_t>(static_cast<std::int32_t>(entries[i].homeBbs) + 0x8000);
  }
  for (std::uint32_t position : descendingOrder(keys)) list.push_back(entries[position]);
  return list;
}

}  // namespace

std::string currentDayPath() { return platform::doorPath("CURRENT.DAY"); }
std::string playerFilePath() { return platform::doorPath("PLAYER.DAT"); }

void writePlayerRecord(const PlayerRecord& record, int recordNo, int target) {
  storeDayIfMissing();

  const std::string path = target == kPlayerFile ? playerFilePath() : exchangeFilePath("OUT");
  std::FILE* file = nfopen(path, Share::DenyAll);
  if (!file) {
    od::_od_printf("`bright red`ERROR OPENING %s\n\r", path.c_str());
    logLine("ERROR Opening: %s", path.c_str());
    od::od_exit(1, false);
  }
  // A position past the end extends the file; a negative one cannot be reached and is not
  // written, rather than landing on record 0.
  bool written = false;
  if (std::fseek(file, recordOffset(recordNo), SEEK_SET) == 0) {
    std::uint8_t bytes[kPlayerRecordSize];
    encodePlayerRecord(record, bytes);
    written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  }
  // A full disk must not lose a player's progress without a word.
  if (std::fclose(file) != 0) written = false;
  if (!written && recordNo >= 0) {
    od::_od_printf("`bright red`ERROR WRITING %s\n\r", path.c_str());
    logLine("ERROR Writing: %s", path.c_str());
  }
}

PlayerFileBatch::~PlayerFileBatch() { release(); }

bool PlayerFileBatch::release() {
  // A failed write closes the file itself.
  if (file_ && flush()) std::fclose(file_);
  file_ = nullptr;
  pending_.clear();
  return !failed_;
}

// The file held, opened at need; a hold that has lasted its time is let go first, with a pause
// longer than the retry loop's, so that a node waiting for the file gets its turn in between.
std::FILE* PlayerFileBatch::hold(bool create) {
  const std::int64_t now = platform::clock().nowMilliseconds();
  if (file_ && now - heldSince_ >= kHoldMs) {
    release();
    common::pause(kLetInMs);
  }
  if (file_) return file_;
  const std::string path = playerFilePath();
  const auto missing = [this]() -> std::FILE* {
    foreign_ = only_ != nullptr;
    return nullptr;
  };
  if (!create && !platform::fileExists(path)) return missing();
  // Without create the file is opened as it is: a reset that removes it in the meantime leaves
  // no empty player file behind.
  const int fd = common::nopen(path, create ? O_RDWR | O_CREAT : O_RDWR);
  if (fd < 0) {
    if (!create && !platform::fileExists(path)) return missing();
    od::_od_printf("`bright red`ERROR OPENING %s\n\r", path.c_str());
    logLine("ERROR Opening: %s", path.c_str());
    openFailed_ = failed_ = true;
    if (exitOnOpenFailure_) od::od_exit(1, false);
    return nullptr;
  }
  if (only_ && !only_->isOpenOn(fd)) {
    platform::closeDescriptor(fd);
    return missing();
  }
  file_ = platform::streamOnDescriptor(fd, "r+b");
  if (!file_) {
    platform::closeDescriptor(fd);
    return nullptr;
  }
  const long size = fileSize(file_);
  storedRecords_ = size > 0 ? size / static_cast<long>(kPlayerRecordSize) : 0;
  records_ = storedRecords_;
  heldSince_ = platform::clock().nowMilliseconds();
  return file_;
}

// Writes count records from first and pushes them to the file; false (shown and logged) when any
// of it failed, so a full disk never passes for records written.
bool PlayerFileBatch::writeSpan(long first, const std::uint8_t* bytes, std::size_t count) {
  const std::size_t size = count * kPlayerRecordSize;
  const bool written = std::fseek(file_, recordOffset(static_cast<int>(first)), SEEK_SET) == 0 &&
                       std::fwrite(bytes, 1, size, file_) == size && std::fflush(file_) == 0;
  if (!written) {
    // Records added at the end that did not go out whole are taken back, so a full disk leaves
    // no piece of one for the next append to build on. (The stream drops what it could not write.)
    if (first + static_cast<long>(count) > storedRecords_)
      platform::truncateDescriptor(::fileno(file_), recordOffset(static_cast<int>(std::max(first, storedRecords_))));
    od::_od_printf("`bright red`ERROR WRITING %s\n\r", playerFilePath().c_str());
    logLine("ERROR Writing: %s", playerFilePath().c_str());
    failed_ = true;
  }
  return written;
}

// The waiting records go out in position order. Records close together go in one write, the
// stored records between them read and written back unchanged (nobody else writes while the file
// is held); records far apart go one run at a time.
bool PlayerFileBatch::flush() {
  if (pending_.empty()) return true;
  constexpr int kGapRecords = 16;  // about a disk block either way: cheaper to rewrite than to seek
  bool ok = true;
  std::vector<std::uint8_t> span;
  auto it = pending_.begin();
  while (it != pending_.end()) {
    const int first = it->first;
    int last = first;
    auto end = std::next(it);
    while (end != pending_.end() && end->first - last <= kGapRecords) last = (end++)->first;
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    span.assign(count * kPlayerRecordSize, 0);
    // Positions between waiting records that are not waiting themselves lie in the file.
    if (count > static_cast<std::size_t>(std::distance(it, end))) {
      const long storedEnd = std::min<long>(last + 1, storedRecords_);
      const std::size_t want = static_cast<std::size_t>(storedEnd - first) * kPlayerRecordSize;
      if (std::fseek(file_, recordOffset(first), SEEK_SET) != 0 || std::fread(span.data(), 1, want, file_) != want) {
        // Without the records between, each run goes alone.
        for (auto one = it; one != end; ++one) ok = writeSpan(one->first, one->second.data(), 1) && ok;
        it = end;
        continue;
      }
    }
    for (auto one = it; one != end; ++one)
      std::memcpy(span.data() + static_cast<std::size_t>(one->first - first) * kPlayerRecordSize, one->second.data(),
                  kPlayerRecordSize);
    ok = writeSpan(first, span.data(), count) && ok;
    it = end;
  }
  pending_.clear();
  storedRecords_ = std::max(storedRecords_, records_);
  if (!ok) {
    // The stream's state is unknown now; the next change opens afresh.
    std::fclose(file_);
    file_ = nullptr;
  }
  return ok;
}

bool PlayerFileBatch::markHeldFile(platform::FileMark& mark) const {
  return file_ && mark.mark(::fileno(file_), playerFilePath());
}

AppendOutcome PlayerFileBatch::append(PlayerRecord& record, const std::function<bool(const PlayerRecord&)>& clash) {
  if (!dayStored_) {
    storeDayIfMissing();
    dayStored_ = true;
  }
  AppendOutcome outcome;
  std::FILE* file = hold(true);
  if (!file) return outcome;
  if (clash) {
    // The search reads the file, so what waits goes there first.
    if (!flush() || !(file = hold(true))) return outcome;
    std::vector<std::uint8_t> block(kRecordsPerBlock * kPlayerRecordSize);
    std::fseek(file, 0, SEEK_SET);
    for (long position = 0; position < storedRecords_ && outcome.clashAt < 0;) {
      const std::size_t got = std::fread(block.data(), 1, block.size(), file);
      const std::size_t records = got / kPlayerRecordSize;
      if (records == 0) break;
      for (std::size_t i = 0; i < records && position < storedRecords_; ++i, ++position) {
        const std::uint8_t* image = block.data() + i * kPlayerRecordSize;
        if (isDeletedHandle(reinterpret_cast<const char*>(image + kHandleAt), sizeof PlayerRecord::handle)) continue;
        if (clash(decodePlayerRecord(image))) {
          outcome.clashAt = static_cast<int>(position);
          break;
        }
      }
    }
  }
  if (outcome.clashAt >= 0) return outcome;
  if (records_ >= kMaxPlayers) {
    outcome.full = true;
    return outcome;
  }
  record.recordNo = static_cast<std::int16_t>(records_);
  encodePlayerRecord(record, pending_[static_cast<int>(records_)].data());
  outcome.recordNo = static_cast<int>(records_++);
  if (pending_.size() >= kMaxPending) flush();
  return outcome;
}

bool PlayerFileBatch::update(int recordNo, const std::function<bool(PlayerRecord&)>& change) {
  if (recordNo < 0) return false;
  std::FILE* file = hold(false);
  if (!file) return false;
  Image bytes;
  if (const auto waiting = pending_.find(recordNo); waiting != pending_.end()) {
    bytes = waiting->second;
  } else if (recordNo >= storedRecords_ || std::fseek(file, recordOffset(recordNo), SEEK_SET) != 0 ||
             std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    return false;
  }
  PlayerRecord record = decodePlayerRecord(bytes.data());
  if (!change(record)) return false;
  encodePlayerRecord(record, pending_[recordNo].data());
  if (pending_.size() >= kMaxPending) flush();
  return true;
}

AppendOutcome appendPlayerRecord(PlayerRecord& record, const std::function<bool(const PlayerRecord&)>& clash) {
  PlayerFileBatch batch;
  AppendOutcome outcome = batch.append(record, clash);
  if (!batch.release()) outcome.recordNo = -1;
  return outcome;
}

bool updatePlayerRecord(int recordNo, const std::function<bool(PlayerRecord&)>& change) {
  PlayerFileBatch batch;
  const bool changed = batch.update(recordNo, change);
  return batch.release() && changed;
}

int readPlayerRecord(PlayerRecord& record, int recordNo, int source) {
  const std::string dayPath = currentDayPath();
  if (std::FILE* day = nfopen(dayPath, Share::DenyWrite)) {
    readStoredDay(day);
    std::fclose(day);
  } else {
    od::_od_printf("ERROR OPENING %s current day set to 0.\n\r", dayPath.c_str());
    logLine("ERROR Opening: %s, current day set to 0", dayPath.c_str());
    currentDay = 0;
  }

  const std::string path = source == kPlayerFile ? playerFilePath() : exchangeFilePath("IN");
  record.recordNo = static_cast<std::int16_t>(recordNo);
  if (!platform::fileExists(path)) {
    od::_od_printf("No PLAYER.DAT file found\n\r");
    return -1;
  }
  std::FILE* file = nfopen(path, Share::DenyWrite);
  if (!file) {
    std::printf("ERROR OPENING %s\n\r", path.c_str());
    std::fflush(stdout);
    logLine("ERROR Opening: %s", path.c_str());
    od::od_exit(1, false);
  }
  if (std::fseek(file, recordOffset(recordNo), SEEK_SET) != 0) {
    std::fclose(file);
    od::_od_printf("`Bright red`%d is an Invalid Account Number!`dark cyan` List players for account numbers.\n\r",
                   recordNo);
    return -1;
  }
  // A record at or past the end leaves the buffer as it was, or filled as far as the file goes.
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(record, bytes);
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  if (got > 0) record = decodePlayerRecord(bytes);
  return 0;
}

void loadPlayerList(int order) {
  freePlayerList();

  const std::string dayPath = currentDayPath();
  if (!platform::fileExists(dayPath)) {
    currentDay = 0;
  } else if (std::FILE* day = nfopen(dayPath, Share::DenyWrite)) {
    readStoredDay(day);
    std::fclose(day);
  } else {
    od::_od_printf("`Bright Red`ERROR OPENING %s\n\r", dayPath.c_str());
    logLine("ERROR Opening: %s\n", dayPath.c_str());
    currentDay = 0;
  }

  const std::string path = playerFilePath();
  if (!platform::fileExists(path)) return;
  std::FILE* file = nfopen(path, Share::DenyWrite);
  if (!file) {
    od::_od_printf("`Bright Red`ERROR OPENING %s\n\r", path.c_str());
    logLine("ERROR Opening: %s\n", path.c_str());
    od::od_exit(1, false);
  }

  // The vector grows as needed; the size of the file tells how far, so it grows once.
  std::vector<PlayerListEntry> entries;
  if (long size = fileSize(file); size > 0) entries.reserve(static_cast<std::size_t>(size) / kPlayerRecordSize);

  // Whole records only: a torn last record (the file's length not a multiple of the record
  // size) is not part of the list. Deleted records are skipped but keep their position.
  std::vector<std::uint8_t> block(kRecordsPerBlock * kPlayerRecordSize);
  int position = 0;
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), file);
    const std::size_t records = got / kPlayerRecordSize;
    for (std::size_t i = 0; i < records; ++i, ++position) {
      const std::uint8_t* record = block.data() + i * kPlayerRecordSize;
      if (isDeletedHandle(reinterpret_cast<const char*>(record + kHandleAt), sizeof PlayerRecord::handle)) continue;
      entries.push_back(listEntryOf(record, static_cast<std::int16_t>(position)));
    }
    if (got < block.size()) break;
  }
  std::fclose(file);

  playerList = arrangeList(entries, order);
}

void freePlayerList() {
  playerList.clear();
  playerList.shrink_to_fit();
}

}  // namespace players
