// Merging the player records of a received packet into PLAYER.DAT.
//
// The rule for each incoming record: the first player in wealth order (highest first, among
// equal wealth the later record) whose userName equals it, ignoring case, is replaced whole
// unless the incoming lastDay is older; a player found nowhere is added at the end of the file.
// The player list is loaded once and kept as an index by name that follows every change the
// merge makes (a replaced record takes the incoming wealth, an added one joins its name), so
// each record meets the same list a fresh load would give it. The changes are made while
// PLAYER.DAT stays held (let go now and then for other nodes), and each one reads the record it
// changes inside the hold: the lastDay test is made against the record as it is on disk then.
//
// While a run holds a PlayerIndexKeeper, the index also outlives the packet: a hub's INBOUND takes
// in one packet from every member, and loading the list afresh for each would read PLAYER.DAT
// whole every time, longer by what the packets before added. It is kept only while PLAYER.DAT is
// as the last merge left it (same size and time of change); once another node wrote to it, the
// list is loaded again.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/identity.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "league/exchange_files.h"
#include "league/inbound.h"
#include "platform/compare_nocase.h"
#include "platform/descriptor_io.h"
#include "platform/paths.h"
#include "players/player_file.h"

namespace league {
namespace {

// The name as a list entry holds it (at most 50 characters, up to its NUL), folded for lookup.
std::string nameKey(const char* field, std::size_t width) {
  std::string key(field, strnlen(field, std::min<std::size_t>(width, sizeof PlayerListEntry::userName - 1)));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string handleText(const PlayerRecord& record) {
  return std::string(record.handle, strnlen(record.handle, sizeof record.handle));
}

struct Candidate {
  int recordNo;
  std::uint32_t wealth;
};

class NameIndex {
 public:
  void load() {
    players::loadPlayerList(players::kOrderWealth);
    for (const PlayerListEntry& entry : players::playerList)
      byName_[nameKey(entry.userName, sizeof entry.userName)].push_back({entry.recordNo, entry.wealth});
  }
  // The first match in wealth order, or nullptr.
  Candidate* first(const std::string& key) {
    auto found = byName_.find(key);
    if (found == byName_.end() || found->second.empty()) return nullptr;
    Candidate* best = &found->second.front();
    for (Candidate& c : found->second)
      if (c.wealth > best->wealth || (c.wealth == best->wealth && c.recordNo > best->recordNo)) best = &c;
    return best;
  }
  void add(const std::string& key, Candidate candidate) { byName_[key].push_back(candidate); }
  void remove(const std::string& key, const Candidate* candidate) {
    std::vector<Candidate>& list = byName_[key];
    list.erase(list.begin() + (candidate - list.data()));
  }

 private:
  std::unordered_map<std::string, std::vector<Candidate>> byName_;
};

enum class Replace { Replaced, Older, Gone };

// Replaces the record at recordNo by incoming, unless incoming is older; Gone when that record
// no longer holds the player (deleted or changed by another node since the list was read).
Replace replaceRecord(players::PlayerFileBatch& batch, int recordNo, const PlayerRecord& incoming, const std::string& key) {
  Replace outcome = Replace::Gone;
  batch.update(recordNo, [&](PlayerRecord& stored) {
    if (isDeletedHandle(stored.handle, sizeof stored.handle) || nameKey(stored.userName, sizeof stored.userName) != key)
      return false;
    if (incoming.lastDay < stored.lastDay) {
      outcome = Replace::Older;
      return false;
    }
    stored = incoming;
    stored.recordNo = static_cast<std::int16_t>(recordNo);
    outcome = Replace::Replaced;
    return true;
  });
  return outcome;
}

void showUpdated(const PlayerRecord& record) {
  od::_od_printf("`cyan`Success updating `bright cyan`%s`cyan`'s information\n\r", handleText(record).c_str());
}

// What tells that PLAYER.DAT changed since this run last wrote it.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type changed;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
  std::error_code error;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  stamp.changed = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return stamp;
}

}  // namespace

// The index a PlayerIndexKeeper holds, with the stamp of PLAYER.DAT it matches (none: load again).
struct KeptPlayerIndex {
  NameIndex index;
  std::optional<FileStamp> stamp;
};

namespace {

KeptPlayerIndex* kept = nullptr;

// The index for this merge: the kept one while PLAYER.DAT is as it was left, or one loaded now
// (into fresh when no keeper is held).
NameIndex& indexForMerge(NameIndex& fresh) {
  if (kept && kept->stamp && kept->stamp == stampOf(players::playerFilePath())) return kept->index;
  NameIndex& index = kept ? kept->index : fresh;
  index = NameIndex{};
  index.load();
  if (kept) kept->stamp.reset();
  return index;
}

}  // namespace

PlayerIndexKeeper::PlayerIndexKeeper() : outer_(kept) { kept = new KeptPlayerIndex; }

PlayerIndexKeeper::~PlayerIndexKeeper() {
  delete kept;
  kept = outer_;
}

void mergeInboundPlayers() {
  const std::string path = exchangeFile("IN", "_P.DAT");
  if (!platform::fileExists(path)) return;
  std::string bytes;
  if (!readSharedFile(path, bytes)) {
    od::_od_printf("`bright red`ERROR: Couldn't create/open the IN\\%s_P.DAT file\n\r", identity::kBaseName);
    od::od_log_write("ERROR: Couldn't create/open the IN\\GAME_P.DAT file\n\r");
    return;
  }

  NameIndex fresh;
  NameIndex& index = indexForMerge(fresh);
  players::PlayerFileBatch batch;
  const std::size_t count = bytes.size() / kPlayerRecordSize;  // a short tail is ignored
  for (std::size_t i = 0; i < count; ++i) {
    PlayerRecord incoming = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * kPlayerRecordSize);
    const std::string key = nameKey(incoming.userName, sizeof incoming.userName);
    const bool deleted = isDeletedHandle(incoming.handle, sizeof incoming.handle);
    bool merged = false;
    while (Candidate* local = index.first(key)) {
      const Replace outcome = replaceRecord(batch, local->recordNo, incoming, key);
      if (outcome == Replace::Older) {
        od::_od_printf("`cyan`Old information for `bright cyan`%s`cyan` ignored\n\r", handleText(incoming).c_str());
        merged = true;
        break;
      }
      if (outcome == Replace::Replaced) {
        // A deleted record drops out of every later list load, and so out of the index.
        if (deleted) index.remove(key, local);
        else local->wealth = incoming.wealth;
        showUpdated(incoming);
        merged = true;
        break;
      }
      index.remove(key, local);  // that record is not this player any more: look further
    }
    if (merged) continue;
    const players::AppendOutcome added = batch.append(incoming);
    if (added.recordNo >= 0) {
      if (!deleted) index.add(key, {added.recordNo, incoming.wealth});
      showUpdated(incoming);
    } else if (added.full) {
      od::_od_printf("`bright red`PLAYER.DAT is full; %s not added\n\r", handleText(incoming).c_str());
      od::od_log_write("PLAYER.DAT is full, league player not added");
    }
  }
  // A packet whose players did not all reach PLAYER.DAT stays for the next run, which merges it
  // again: what did get written is found again by name and replaced by the same record.
  const bool released = batch.release();
  if (kept) kept->stamp = released ? stampOf(players::playerFilePath()) : std::nullopt;
  if (!released) {
    od::_od_printf("`bright red`IN\\%s_P.DAT kept for the next run\n\r", identity::kBaseName);
    od::od_log_write("Player packet not merged whole, kept for the next run");
    return;
  }
  platform::removeFile(path);
}

}  // namespace league
