// The day advance of the daily maintenance.
#include "maintenance/day_advance.h"

#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/date_file.h"
#include "common/kill_point.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "doorkit/session.h"
#include "league/inbound.h"
#include "league/outbound.h"
#include "league/tournament_end.h"
#include "platform/descriptor_io.h"
#include "platform/hangup_signals.h"
#include "platform/locked_file.h"
#include "platform/paths.h"
#include "players/player_file.h"

namespace maintenance {
namespace {

// CURRENT.DAY one up, under an exclusive open so that no other node reads the day half-way.
// A missing file is created; one too short to hold a day starts the count at 1. The day it is
// about to store is noted in the date file first; countingTo is such a note left by a
// maintenance killed meanwhile, and when CURRENT.DAY already holds that day, its count stands.
void countDayUp(std::optional<std::int16_t> countingTo) {
  const std::string path = players::currentDayPath();
  std::FILE* file = common::nfopen(path, common::Share::DenyAll);
  common::killPointPassed();
  if (!file) {
    od::_od_printf("`bright red`ERROR OPENING %s to update current day.\n\r", path.c_str());
    std::string line = "ERROR Opening: " + path + " to update current day";
    od::od_log_write(line.c_str());
    return;
  }
  unsigned char bytes[2];
  std::int16_t day = 1;
  const bool read = std::fread(bytes, 1, 2, file) == 2;
  common::killPointPassed();
  if (read) {
    const auto stored = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    if (countingTo && stored == *countingTo) {
      std::fclose(file);
      common::killPointPassed();
      players::currentDay = stored;
      return;
    }
    day = static_cast<std::int16_t>(stored + 1);
  }
  // Noted before it is stored, so that a kill between the two leaves a note to go on from. A
  // note that cannot be written is reported and the count is made all the same.
  common::markDayCounting(day);
  od::_od_printf("`cyan`Advancing current day to `bright cyan`%d`cyan`.\n\r", day);
  std::rewind(file);
  const std::uint16_t raw = static_cast<std::uint16_t>(day);
  bytes[0] = static_cast<unsigned char>(raw & 0xFF);
  bytes[1] = static_cast<unsigned char>(raw >> 8);
  // A full disk must not pass for a day counted: the stored day would fall one behind unseen.
  bool written = std::fwrite(bytes, 1, 2, file) == 2 && std::fflush(file) == 0;
  common::killPointPassed();
  if (std::fclose(file) != 0) written = false;
  common::killPointPassed();
  if (!written) {
    od::_od_printf("`bright red`ERROR WRITING %s to update current day.\n\r", path.c_str());
    std::string line = "ERROR Writing: " + path + " to update current day";
    od::od_log_write(line.c_str());
  }
  players::currentDay = day;
}

// One maintenance at a time. The run doing it holds the date file exclusively from its first
// step to its last; this is the one lock of the program that spans several operations, since
// the steps belong together. Readers of the date file (the new-day test) take no lock and never
// wait here; only a run that wants to do the maintenance waits, and then looks at the date again.
class MaintenanceTurn {
 public:
  MaintenanceTurn() {
    for (int attempt = 0;; ++attempt) {
      const platform::LockedOpen open =
          platform::openLocked(common::dateFilePath(), O_RDWR | O_CREAT, platform::ShareMode::DenyAll);
      if (open.status == platform::OpenStatus::Opened) {
        fd_ = open.fd;
        common::holdDateFile(fd_);
        return;
      }
      // A date file that cannot be opened at all is reported when the date is written; the
      // steps still run. A turn that never comes (a run hung with the file) is not waited for
      // past the limit.
      if (open.status == platform::OpenStatus::Failed || attempt >= kTurnAttempts) return;
      common::pause(kTurnPauseMs);
    }
  }
  ~MaintenanceTurn() {
    if (fd_ < 0) return;
    common::holdDateFile(-1);
    platform::closeDescriptor(fd_);
  }
  MaintenanceTurn(const MaintenanceTurn&) = delete;
  MaintenanceTurn& operator=(const MaintenanceTurn&) = delete;

 private:
  static constexpr int kTurnPauseMs = 100;
  static constexpr int kTurnAttempts = 6000;  // ten minutes
  int fd_ = -1;
};

// Tests stop the run here (it stops itself, as with Ctrl-Z) to end it between two steps
// exactly: KESTROVA_STOP_AFTER_STEP names the step.
void stopWhenTestAsks(int step) {
  const char* stopAfter = std::getenv("KESTROVA_STOP_AFTER_STEP");
  if (stopAfter && std::atoi(stopAfter) == step) platform::stopSelf();
}

// A run asked to end (SIGTERM, SIGHUP) ends between two steps, never inside one: a step runs to
// its end (a pause in it does not end the run), every step leaves the files whole, and the next
// maintenance goes on from the step that did not run.
template <typename Step>
void runStep(int number, Step step) {
  {
    od::kit::ExitDeferral wholeStep;
    step();
  }
  stopWhenTestAsks(number);
  od::kit::exitIfCarrierLost();
}

// In order: the waiting packets (a forced reset among them resets the game here), the day,
// this BBS's packet, the tournament-end check (after a forced reset its length stays at the
// reset value for the rest of the run, so it resets once more and the day ends at 0), the date.
void runMaintenanceSteps() {
  runStep(1, [] { league::processInbound(); });
  // A maintenance killed in or after the count left a note of how far it went: the day is not
  // counted again.
  runStep(2, [] {
    const common::DayNote note = common::dayNoteToday();
    if (note.counted) return;
    countDayUp(note.countingTo);
    common::markDayCounted();
  });
  runStep(3, [] {
    if (platform::fileExists(platform::doorPath("INTERBBS.CFG"))) league::makeOutbound(league::kWithPlayers);
  });
  runStep(4, [] { league::checkTournamentEnd(); });
  common::writeDateFile();
}

}  // namespace

void advanceDay() {
  MaintenanceTurn turn;
  runMaintenanceSteps();
}

bool advanceDayWhenDue() {
  MaintenanceTurn turn;
  if (!common::isNewDay()) return false;
  runMaintenanceSteps();
  return true;
}

}  // namespace maintenance
