// The caller's record written back only to a place that still holds the caller.
#include "players/current_player.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "doorkit/od.h"
#include "players/player_file.h"

namespace players {
namespace {

std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

bool holdsSamePlayer(const PlayerRecord& stored, const PlayerRecord& caller) {
  if (isDeletedHandle(stored.handle, sizeof stored.handle)) return false;
  return strcasecmp(fieldText(stored.userName, sizeof stored.userName).c_str(),
                    fieldText(caller.userName, sizeof caller.userName).c_str()) == 0;
}

bool saveCurrentPlayer() {
  if (noPlayer) return false;
  const int recordNo = currentPlayer.recordNo;
  bool held = false;
  const bool saved = updatePlayerRecord(recordNo, [&held](PlayerRecord& stored) {
    held = holdsSamePlayer(stored, currentPlayer);
    if (held) stored = currentPlayer;
    return held;
  });
  // A write that failed was shown and logged; the next save tries again.
  if (!held) {
    // Deleted, or the tournament was reset while the caller played: writing now would bring
    // the player back, or put them over someone else.
    const std::string line = "Record " + std::to_string(recordNo) + " no longer holds " +
                             fieldText(currentPlayer.userName, sizeof currentPlayer.userName) + ": not saved";
    od::od_log_write(line.c_str());
    noPlayer = true;
  }
  return saved;
}

}  // namespace players
