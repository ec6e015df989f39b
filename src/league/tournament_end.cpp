// The tournament end and reset.
//
// The players' message files are named by record number, and numbering starts again at 0 in the
// next tournament; so the reset removes the message file of every record position in PLAYER.DAT,
// deleted players included, or a new player would be handed an old player's messages.
#include "league/tournament_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/settings.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "messages/message_files.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "scores/bulletins.h"

namespace league {
namespace {

void logLine(const std::string& line) { od::od_log_write(line.c_str()); }

// Removes the file when it is there. A file that stays is shown, logged and counted.
void removeIfPresent(const std::string& path, std::vector<std::string>& left) {
  if (!platform::fileExists(path)) return;
  if (platform::removeFile(path) && !platform::fileExists(path)) return;
  left.push_back(path);
  od::_od_printf("\n\r`bright red`Unable to remove %s\n\r", path.c_str());
  logLine("Unable to remove " + path);
}

// Record positions in PLAYER.DAT, a torn last record counted as one.
long recordPositions() {
  const long long size = platform::regularFileSize(players::playerFilePath());
  if (size < 0) return 0;
  return static_cast<long>((size + kPlayerRecordSize - 1) / kPlayerRecordSize);
}

void storeDayZero() {
  const std::string path = players::currentDayPath();
  const int fd = common::nopen(path, O_WRONLY | O_CREAT | O_TRUNC);
  bool written = false;
  if (fd >= 0) {
    const unsigned char zero[2] = {0, 0};
    written = ::write(fd, zero, sizeof zero) == static_cast<ssize_t>(sizeof zero);
    if (::close(fd) != 0) written = false;
  }
  if (!written) {
    od::_od_printf("\n\r`bright red`Error creating CURRENT.DAY\r\n");
    logLine("Error creating CURRENT.DAY");
  }
}

// A player's waiting messages and the reading copy a call that ended midway left behind.
void removeMessageFiles(int recordNo, std::vector<std::string>& left) {
  removeIfPresent(messages::playerMessagePath(recordNo), left);
  removeIfPresent(messages::readingCopyPath(recordNo), left);
}

}  // namespace

void checkTournamentEnd() {
  const std::int16_t length = doorSettings.tournamentLength;
  if (players::currentDay <= length || length == 0) return;

  logLine("Tournament end, game automatically reset.");
  od::_od_printf("`Bright Cyan`The %s game has ended, the game will be reset.\n\r\n\r", identity::kProgramName);

  // The final standings, before anything is removed.
  scores::writeTop15Bulletins(scores::kLastSet);

  std::vector<std::string> left;
  players::loadPlayerList(players::kOrderWealth);
  od::_od_printf("`Cyan`Removing player message files..");
  std::vector<bool> live(static_cast<std::size_t>(recordPositions()), false);
  for (const PlayerListEntry& player : players::playerList) {
    od::_od_printf(".");
    removeMessageFiles(player.recordNo, left);
    if (player.recordNo >= 0 && static_cast<std::size_t>(player.recordNo) < live.size()) live[player.recordNo] = true;
  }
  for (std::size_t position = 0; position < live.size(); ++position) {
    if (!live[position]) removeMessageFiles(static_cast<int>(position), left);
  }
  od::_od_printf("\n\r");

  od::_od_printf("\n\r`Bright cyan`Removing Outbound Inter-BBS Message Files..");
  for (const LeagueNode& node : league::leagueInfo.nodes) {
    od::_od_printf(".");
    removeIfPresent(messages::outboundMessagePath(node.number), left);
  }
  od::_od_printf("\n\r");

  removeIfPresent(players::playerFilePath(), left);
  od::_od_printf("`Cyan`Removing player data file...\n\r");
  removeIfPresent(players::currentDayPath(), left);
  od::_od_printf("`Cyan`Resetting the current day file...\n\r");

  players::currentDay = 0;
  storeDayZero();
  players::loadPlayerList(players::kOrderWealth);

  if (left.empty()) {
    od::_od_printf("`Bright Cyan`FINISHED resetting.\n\r");
    return;
  }
  // Whatever stayed (an old PLAYER.DAT above all) would pass for the new tournament's.
  od::_od_printf("`bright red`The reset is INCOMPLETE: %d file(s) could not be removed (see the log).\n\r",
                 static_cast<int>(left.size()));
  logLine("Tournament reset INCOMPLETE: " + std::to_string(left.size()) + " file(s) could not be removed");
}

void forceTournamentEnd() {
  doorSettings.tournamentLength = kForcedReset;
  checkTournamentEnd();
}

}  // namespace league
