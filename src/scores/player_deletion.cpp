// The DELETE run mode: the sysop finds players by part of their handle and marks them deleted.
//
// A deleted record keeps its place and every field but the handle, which becomes "Deleted"; the
// player list skips it, so the player leaves every listing, total and search. Between the search
// and the sysop's answer another node may have changed the file, so the mark is written only
// after checking, under the file's exclusive hold, that the record is still the player found.
// The player's message file stays until the tournament's reset (record numbers are not given
// out again before then, so it reaches no one else).
#include "scores/player_deletion.h"

#include <cstring>
#include <string>

#include "doorkit/od.h"
#include "players/login.h"
#include "players/player_file.h"
#include "scores/listings.h"
#include "screens/displayable.h"
#include "screens/prompts.h"

namespace scores {
namespace {

using screens::displayable;

constexpr int kHandleLength = 20;

std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

bool isStillThePlayer(const PlayerRecord& stored, const PlayerListEntry& found) {
  return fieldText(stored.handle, sizeof stored.handle) == fieldText(found.handle, sizeof found.handle) &&
         fieldText(stored.userName, sizeof stored.userName) == fieldText(found.userName, sizeof found.userName);
}

void readHandle(char (&answer)[kHandleLength + 1]) {
  screens::askLine("Enter the handle of the person you want to delete:`bright cyan`", answer, kHandleLength);
}

void deleteFoundPlayer(const PlayerListEntry& found) {
  const bool marked = players::updatePlayerRecord(found.recordNo, [&found](PlayerRecord& stored) {
    if (!isStillThePlayer(stored, found)) return false;
    setRecordString(stored.handle, sizeof stored.handle, "Deleted");
    return true;
  });
  const std::string who = fieldText(found.handle, sizeof found.handle) + " (" +
                          fieldText(found.userName, sizeof found.userName) + ", record " +
                          std::to_string(found.recordNo) + ")";
  const std::string line = marked ? "Deleted player " + who : "Record changed meanwhile, not deleted: " + who;
  od::od_log_write(line.c_str());
  if (!marked) {
    od::_od_printf("\n\r`bright red`%s is no longer the player in record %d; nothing was deleted.\n\r",
                   displayable(found.handle, sizeof found.handle).c_str(), found.recordNo);
    screens::pressAnyKey();
  }
}

}  // namespace

void deletePlayers() {
  screens::showKeysScreen();
  for (;;) {
    const int view = screens::askChoice(
        "`cyan`Do you want to view the list of players (`bright cyan`y`cyan`/`bright cyan`N`cyan`) or `bright cyan`q`cyan`)uit",
        "", "YNQ\r\n", 0);
    if (view == 'Q') return;
    if (view == 'Y') {
      listPlayers(kAllPlayers);
      screens::pressAnyKey();
    }

    char answer[kHandleLength + 1];
    readHandle(answer);
    if (players::searchPlayer(answer) != 0) continue;
    const PlayerListEntry found = players::foundPlayer;

    const std::string who = "Handle: " + displayable(found.handle, sizeof found.handle) +
                            ",  Real Name: " + displayable(found.userName, sizeof found.userName);
    const int sure = screens::askChoice(
        who.c_str(), "`cyan`Do you want to delete this player (`bright cyan`y`cyan`/`bright cyan`N`cyan`)", "YN\r\n", 0);
    if (sure == 'Y') deleteFoundPlayer(found);
  }
}

}  // namespace scores
