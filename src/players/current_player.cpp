// The caller's record written back only to a place that still holds the caller.
#include "players/current_player.h"

#include <fcntl.h>
#include <strings.h>

#include <cstring>
#include <string>

#include "common/share_open.h"
#include "doorkit/od.h"
#include "platform/descriptor_io.h"
#include "players/player_file.h"

namespace players {

platform::FileMark loggedInFile;

namespace {

std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

void logLine(const std::string& line) { od::od_log_write(line.c_str()); }

std::string callerName() { return fieldText(currentPlayer.userName, sizeof currentPlayer.userName); }

struct SaveOutcome {
  bool saved = false;
  bool unopenable = false;
};

SaveOutcome save(bool keepRunning) {
  SaveOutcome outcome;
  if (noPlayer) return outcome;
  const int recordNo = currentPlayer.recordNo;
  bool held = false;
  PlayerFileBatch batch;
  if (loggedInFile.marked()) batch.onlyIn(loggedInFile);
  if (keepRunning) batch.keepRunningOnOpenFailure();
  const bool changed = batch.update(recordNo, [&held](PlayerRecord& stored) {
    held = holdsSamePlayer(stored, currentPlayer);
    if (held) stored = currentPlayer;
    return held;
  });
  outcome.saved = batch.release() && changed;
  outcome.unopenable = batch.openFailed();
  // A write that failed was shown and logged; the next save tries again.
  if (batch.foreignFile()) {
    // The tournament was reset while the caller played: the player file now is a new one, and
    // whatever it holds at this place belongs to the new tournament.
    noteTournamentEnded("record " + std::to_string(recordNo) + " not saved");
  } else if (!held && !outcome.unopenable) {
    // Deleted, or the place holds someone else: writing now would bring the player back, or put
    // them over someone else.
    logLine("Record " + std::to_string(recordNo) + " no longer holds " + callerName() + ": not saved");
    noPlayer = true;
  }
  return outcome;
}

}  // namespace

bool holdsSamePlayer(const PlayerRecord& stored, const PlayerRecord& caller) {
  if (isDeletedHandle(stored.handle, sizeof stored.handle)) return false;
  return strcasecmp(fieldText(stored.userName, sizeof stored.userName).c_str(),
                    fieldText(caller.userName, sizeof caller.userName).c_str()) == 0;
}

bool stillInTournamentOfLogin() {
  if (!loggedInFile.marked()) return true;
  // A look at the file only: it takes no lock and keeps no writer out.
  const int fd = common::nopen(playerFilePath(), O_RDONLY | common::kDenyNone);
  if (fd < 0) return false;
  const bool same = loggedInFile.isOpenOn(fd);
  platform::closeDescriptor(fd);
  return same;
}

std::string tournamentEndedText() { return "The tournament " + callerName() + " logged into has ended"; }

bool noteTournamentEnded(const std::string& notWritten) {
  // Once the record is no longer saved (a reset found before, or the caller deleted) the log
  // has said why already.
  if (noPlayer) return false;
  logLine(tournamentEndedText() + ": " + notWritten);
  noPlayer = true;
  return true;
}

bool saveCurrentPlayer() { return save(false).saved; }

bool saveCurrentPlayerAtExit(bool& unopenable) {
  const bool wasPlaying = !noPlayer;
  const SaveOutcome outcome = save(true);
  unopenable = outcome.unopenable;
  if (wasPlaying && !outcome.saved && !noPlayer) {
    logLine("Not saved: " + callerName() + " (" + fieldText(currentPlayer.handle, sizeof currentPlayer.handle) +
            "), $" + std::to_string(currentPlayer.wealth) + ", " + std::to_string(currentPlayer.gamesPlayed) +
            " games played, " + std::to_string(currentPlayer.gamesWon) + " won, day " +
            std::to_string(currentPlayer.lastDay) + (currentPlayer.savedGame == 1 ? ", a game open" : ""));
  }
  return outcome.saved;
}

}  // namespace players
