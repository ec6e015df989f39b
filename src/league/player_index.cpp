// The players by name for the inbound side, and the index a run keeps from packet to packet.
#include "league/player_index.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/league_config.h"
#include "players/player_file.h"

namespace league {
namespace {

// list order: higher wealth first, among equal wealth the later record.
bool before(const IndexedPlayer& a, const IndexedPlayer& b) {
  return a.wealth > b.wealth || (a.wealth == b.wealth && a.recordNo > b.recordNo);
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
struct PlayerIndexKeeper::Kept {
  PlayerIndex index;
  std::optional<FileStamp> stamp;
};

namespace {

PlayerIndexKeeper::Kept* kept = nullptr;

}  // namespace

std::string foldedKey(const char* field, std::size_t width, std::size_t limit) {
  std::string key(field, strnlen(field, std::min(width, limit)));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string userNameKey(const char* field, std::size_t width) {
  return foldedKey(field, width, sizeof PlayerListEntry::userName - 1);
}

std::string handleKey(const char* field, std::size_t width) {
  return foldedKey(field, width, sizeof PlayerListEntry::handle - 1);
}

std::int16_t homeOf(std::int16_t storedHomeBbs) { return storedHomeBbs == 0 ? ownNumber : storedHomeBbs; }

void PlayerIndex::load() {
  byName_.clear();
  perHome_.clear();
  players::loadPlayerList(players::kOrderWealth);
  for (const PlayerListEntry& entry : players::playerList)
    add(userNameKey(entry.userName, sizeof entry.userName),
        {entry.recordNo, entry.wealth, handleKey(entry.handle, sizeof entry.handle), homeOf(entry.homeBbs)});
}

IndexedPlayer* PlayerIndex::first(const std::string& userName, std::int16_t homeBbs) {
  auto found = byName_.find(userName);
  if (found == byName_.end()) return nullptr;
  IndexedPlayer* best = nullptr;
  for (IndexedPlayer& player : found->second)
    if (player.homeBbs == homeBbs && (!best || before(player, *best))) best = &player;
  return best;
}

const IndexedPlayer* PlayerIndex::first(const std::string& userName, const std::string& handle) const {
  auto found = byName_.find(userName);
  if (found == byName_.end()) return nullptr;
  const IndexedPlayer* best = nullptr;
  for (const IndexedPlayer& player : found->second)
    if (player.handle == handle && (!best || before(player, *best))) best = &player;
  return best;
}

bool PlayerIndex::heldElsewhere(const std::string& userName, std::int16_t homeBbs) const {
  auto found = byName_.find(userName);
  return found != byName_.end() && std::any_of(found->second.begin(), found->second.end(),
                                               [&](const IndexedPlayer& player) { return player.homeBbs != homeBbs; });
}

int PlayerIndex::playersOf(std::int16_t homeBbs) const {
  auto found = perHome_.find(homeBbs);
  return found == perHome_.end() ? 0 : found->second;
}

void PlayerIndex::add(const std::string& userName, IndexedPlayer player) {
  ++perHome_[player.homeBbs];
  byName_[userName].push_back(std::move(player));
}

void PlayerIndex::remove(const std::string& userName, const IndexedPlayer* player) {
  --perHome_[player->homeBbs];
  std::vector<IndexedPlayer>& list = byName_[userName];
  list.erase(list.begin() + (player - list.data()));
}

PlayerIndex& playerIndexFor(PlayerIndex& fresh) {
  if (kept && kept->stamp && kept->stamp == stampOf(players::playerFilePath())) return kept->index;
  PlayerIndex& index = kept ? kept->index : fresh;
  // Stamped before the load: a change made while the list is read shows at the next look.
  const std::optional<FileStamp> stamp = stampOf(players::playerFilePath());
  index.load();
  if (kept) kept->stamp = stamp;
  return index;
}

void keepPlayerIndex(bool matchesFile) {
  if (kept) kept->stamp = matchesFile ? stampOf(players::playerFilePath()) : std::nullopt;
}

PlayerIndexKeeper::PlayerIndexKeeper() : outer_(kept) { kept = new Kept; }

PlayerIndexKeeper::~PlayerIndexKeeper() {
  delete kept;
  kept = outer_;
}

}  // namespace league
