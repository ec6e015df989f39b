// Merging the player records of a received packet into PLAYER.DAT.
//
// A player belongs to its home BBS, and only that BBS changes or deletes it: an incoming record
// stands for the stored player of the same user name (ignoring case) and the same home BBS (a
// stored 0 is this BBS), the first such in wealth order (highest first, among equal wealth the
// later record), which it replaces whole unless the incoming lastDay is older. The packet brings
// only its maker's players (inbound.cpp drops the others), so the record's homeBbs is its
// maker. A record found nowhere is a new player, added at the end of the file, unless:
//  - it is a deletion (handle "Deleted"): there is nothing of that BBS's to delete;
//  - its home is this BBS: this BBS's players change only here (a packet of ours come back);
//  - Check_For_Dupes is on and a player of another BBS holds its user name (with it off, two
//    BBSs' callers of one name are two players);
//  - its BBS already holds its room here (roomFor): one member cannot fill the file for all.
// The refused ones are shown and logged once for the packet, with a count.
//
// The player list is loaded once and kept as an index by name (league/player_index.h) that
// follows every change the merge makes (a replaced record takes the incoming wealth and handle,
// an added one joins its name, a deleted one leaves it), so each record meets the same list a
// fresh load would give it; a run that holds a PlayerIndexKeeper keeps it for the next packet.
// The changes are made while PLAYER.DAT stays held (let go now and then for other nodes), and
// each one reads the record it changes inside the hold: the lastDay test is made against the
// record as it is on disk then.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "league/exchange_files.h"
#include "league/inbound.h"
#include "league/player_index.h"
#include "platform/compare_nocase.h"
#include "platform/descriptor_io.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "screens/displayable.h"

namespace league {
namespace {

// Handles come from other BBSs: shown as the bulletins show them, never through the colour codes.
void showWithHandle(const char* before, const PlayerRecord& record, const char* after) {
  od::_od_printf("%s", before);
  od::od_disp_str(screens::displayable(record.handle, sizeof record.handle).c_str());
  od::_od_printf("%s", after);
}

enum class Replace { Replaced, Older, Gone };

// Replaces the record at recordNo by incoming, unless incoming is older; Gone when that record
// no longer holds the player (deleted or changed by another node since the list was read).
Replace replaceRecord(players::PlayerFileBatch& batch, int recordNo, const PlayerRecord& incoming, const std::string& key) {
  Replace outcome = Replace::Gone;
  batch.update(recordNo, [&](PlayerRecord& stored) {
    if (isDeletedHandle(stored.handle, sizeof stored.handle) || userNameKey(stored.userName, sizeof stored.userName) != key ||
        homeOf(stored.homeBbs) != homeOf(incoming.homeBbs))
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
  showWithHandle("`cyan`Success updating `bright cyan`", record, "`cyan`'s information\n\r");
}

// The most live players of BBS bbs that PLAYER.DAT may hold: its LinkMaxPlayers, or else an
// equal share of the file for every member. The shares of the others keep this BBS's own free
// for its callers. A number not in INTERBBS.CFG is no member and has no room.
int roomFor(std::int16_t bbs) {
  const std::vector<LeagueNode>& nodes = leagueInfo.nodes;
  const auto node = std::find_if(nodes.begin(), nodes.end(), [&](const LeagueNode& n) { return n.number == bbs; });
  if (node == nodes.end()) return 0;
  if (node->maxPlayers >= 0) return node->maxPlayers;
  return players::kMaxPlayers / static_cast<int>(std::max<std::size_t>(1, nodes.size()));
}

// One red line on the screen and the same text in the log, for what a packet could not bring.
void showAndLog(const std::string& text) {
  od::_od_printf("`bright red`%s\n\r", text.c_str());
  od::od_log_write(text.c_str());
}

// What the merge of one packet refused, said once for it: one line per player would flood the
// log.
struct Refusals {
  long full = 0;                     // PLAYER.DAT held the most records it can
  long ownPlayers = 0;               // records of this BBS's own players
  std::map<int, long> nameTaken;     // by home BBS: user names of other BBSs' players
  std::map<int, long> overRoom;      // by home BBS: beyond its room

  void report() const {
    if (full > 0)
      showAndLog("PLAYER.DAT is full (" + std::to_string(players::kMaxPlayers) + " players at most): " +
                 std::to_string(full) + " league players not added");
    if (ownPlayers > 0)
      showAndLog(std::to_string(ownPlayers) + " records of this BBS's own players ignored: they change only here");
    for (const auto& [bbs, count] : nameTaken)
      showAndLog("BBS " + std::to_string(bbs) + ": " + std::to_string(count) +
                 " new players not added: their user names are taken (Check_For_Dupes)");
    for (const auto& [bbs, count] : overRoom)
      showAndLog("BBS " + std::to_string(bbs) + " may hold " + std::to_string(roomFor(static_cast<std::int16_t>(bbs))) +
                 " players here: " + std::to_string(count) + " new players not added (LinkMaxPlayers)");
  }
};

}  // namespace

void mergeInboundPlayers() {
  const std::string path = exchangeFile("IN", "_P.DAT");
  if (!platform::fileExists(path)) return;
  std::string bytes;
  if (!readSharedFile(path, bytes)) {
    od::_od_printf("`bright red`ERROR: Couldn't create/open the IN\\%s_P.DAT file\n\r", identity::kBaseName);
    od::od_log_write("ERROR: Couldn't create/open the IN\\GAME_P.DAT file\n\r");
    return;
  }

  PlayerIndex fresh;
  PlayerIndex& index = playerIndexFor(fresh);
  players::PlayerFileBatch batch;
  const std::size_t count = bytes.size() / kPlayerRecordSize;  // a short tail is ignored
  Refusals refused;
  for (std::size_t i = 0; i < count; ++i) {
    PlayerRecord incoming = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * kPlayerRecordSize);
    const std::int16_t home = homeOf(incoming.homeBbs);
    if (home == ownNumber) {
      ++refused.ownPlayers;
      continue;
    }
    const std::string key = userNameKey(incoming.userName, sizeof incoming.userName);
    const bool deleted = isDeletedHandle(incoming.handle, sizeof incoming.handle);
    bool merged = false;
    while (IndexedPlayer* local = index.first(key, home)) {
      const Replace outcome = replaceRecord(batch, local->recordNo, incoming, key);
      if (outcome == Replace::Older) {
        showWithHandle("`cyan`Old information for `bright cyan`", incoming, "`cyan` ignored\n\r");
        merged = true;
        break;
      }
      if (outcome == Replace::Replaced) {
        // A deleted record drops out of every later list load, and so out of the index.
        if (deleted) {
          index.remove(key, local);
        } else {
          local->wealth = incoming.wealth;
          local->handle = handleKey(incoming.handle, sizeof incoming.handle);
        }
        showUpdated(incoming);
        merged = true;
        break;
      }
      index.remove(key, local);  // that record is not this player any more: look further
    }
    if (merged || deleted) continue;
    if (checkForDupes && index.heldElsewhere(key, home)) {
      ++refused.nameTaken[home];
      continue;
    }
    if (index.playersOf(home) >= roomFor(home)) {
      ++refused.overRoom[home];
      continue;
    }
    const players::AppendOutcome added = batch.append(incoming);
    if (added.recordNo >= 0) {
      index.add(key, {added.recordNo, incoming.wealth, handleKey(incoming.handle, sizeof incoming.handle), home});
      showUpdated(incoming);
    } else if (added.full) {
      ++refused.full;
    }
  }
  refused.report();
  // A packet whose players did not all reach PLAYER.DAT stays for the next run, which merges it
  // again: what did get written is found again by name and replaced by the same record.
  const bool released = batch.release();
  keepPlayerIndex(released);
  if (!released) {
    od::_od_printf("`bright red`IN\\%s_P.DAT kept for the next run\n\r", identity::kBaseName);
    od::od_log_write("Player packet not merged whole, kept for the next run");
    return;
  }
  platform::removeFile(path);
}

}  // namespace league
