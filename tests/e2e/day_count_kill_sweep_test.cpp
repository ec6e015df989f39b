// A maintenance killed (SIGKILL: no handler runs, nothing is flushed) right after any one file
// operation of its day count or of its date writes, and then the run that goes on from there:
// MAINTAIN again while the maintenance is still due, or a run that does the maintenance when it
// is due (INBOUND here, as a caller's first run of the day does). Over the runs the tournament
// day goes up by exactly one, and the date file ends with today's date first. The run kills itself at the
// point KESTROVA_KILL_AFTER_FILE_OP names; the sweep tries every point, from the first until a
// run passes them all and ends by itself.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "players/player_record.h"

namespace {

// Far more than the day advance has; the sweep ends at the first run that is not killed.
constexpr int kMaxPoints = 40;

// MAINTAIN killed at the point, then `next` (MAINTAIN only while the date file says the
// maintenance is due: a finished one is not done again, and a forced MAINTAIN would count anew).
// True when the first run was killed.
bool killThenGoOn(int point, const std::string& next) {
  const std::string players = playerImage({"Ann", "Ann Smith", 3, 500, 0, 4});
  DoorDir dir;
  dir.write("PLAYER.DAT", players);
  dir.write("CURRENT.DAY", std::string("\x04\x00", 2));
  dir.write("ZAB_KS_D.DAT", "01/01/01\r\n");
  bool killed;
  {
    DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"},
                         {"KESTROVA_KILL_AFTER_FILE_OP=" + std::to_string(point)});
    killed = maintain.wait() != 0;
  }
  if (next != "MAINTAIN" || dir.read("ZAB_KS_D.DAT").rfind(todayDateLine(), 0) != 0) {
    DoorProcess door(DoorProcess::Channel::Socket, dir.path, {next});
    EXPECT_EQ(door.wait(), 0);
  }
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x05\x00", 2));
  // Killed between the final date's write and the cut to its length, the file keeps a tail of
  // the note after today's date, which nothing reads; otherwise it holds the date alone.
  const std::string dates = dir.read("ZAB_KS_D.DAT");
  EXPECT_EQ(dates.substr(0, dates.find('\n') + 1), todayDateLine());
  if (!killed) {
    EXPECT_EQ(dates, todayDateLine());
  }
  EXPECT_EQ(dir.read("PLAYER.DAT"), players);
  return killed;
}

}  // namespace

TEST(DayCountKillSweep, AKillAfterAnyFileOperationCountsTheDayOnce) {
  // DAY_KILL_SWEEP_POINT=k runs that point alone, for looking into one failure.
  const char* only = std::getenv("DAY_KILL_SWEEP_POINT");
  const int first = only ? std::atoi(only) : 1;
  int point = first;
  for (; point <= (only ? first : kMaxPoints); ++point) {
    bool killed = false;
    for (const char* next : {"MAINTAIN", "INBOUND"}) {
      SCOPED_TRACE(std::string("killed after file operation ") + std::to_string(point) + ", then " + next);
      killed = killThenGoOn(point, next);
    }
    if (!killed) break;
  }
  if (only) return;
  // The points are there: the day count alone opens, reads, writes and closes CURRENT.DAY.
  EXPECT_GT(point, 4) << "the run was not killed at the first points";
  EXPECT_LE(point, kMaxPoints) << "every run was killed: the sweep did not reach the end";
}
