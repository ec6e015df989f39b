// The calendar-date file ZAB_KS_D.DAT, which holds the date of the last daily maintenance as
// MM/DD/YY, and the new-day test made against it at the start of a run.
//
// While a maintenance is under way, after it has counted the tournament day, a second line
// "MM/DD/YY counted" says so. A maintenance that was killed before it finished leaves that line,
// and the next one goes on from there without counting the day again. Readers of the date take
// only the first word, so the line changes nothing for them.
#pragma once

#include <string>

namespace common {

// Today's local date from the run's clock, as MM/DD/YY.
std::string todayDate();
// The date file in the door directory.
std::string dateFilePath();
// The maintenance holds the date file for its whole run (one at a time) and names the
// descriptor here; until holdDateFile(-1), this run reads and writes the date through it, since
// where sharing is enforced at the open (Windows) the file cannot be opened again meanwhile.
void holdDateFile(int fd);
// Writes today's date and CR LF into the date file, replacing what it held. On failure shows
// and logs the error and returns false; the next run then finds a new day again.
bool writeDateFile();
// True when the daily maintenance is due: the date file is missing, empty, or holds another
// date. A missing one is shown and logged as an error once the door directory is in use (it
// holds PLAYER.DAT or CURRENT.DAY); in a fresh one it is simply the first maintenance's to make. The test writes nothing; the maintenance writes the date when it has
// finished.
bool isNewDay();
// Notes that today's tournament day has been counted, the last finished date kept before it.
// False (shown and logged) when the note cannot be written.
bool markDayCounted();
// True when the date file says today's tournament day has been counted by a maintenance that
// has not finished.
bool dayCountedToday();

}  // namespace common
