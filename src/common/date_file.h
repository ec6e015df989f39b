// The calendar-date file ZAB_KS_D.DAT, which holds the date of the last daily maintenance as
// MM/DD/YY, and the new-day test made against it at the start of a run.
#pragma once

#include <string>

namespace common {

// Today's local date from the run's clock, as MM/DD/YY.
std::string todayDate();
// The date file in the door directory.
std::string dateFilePath();
// Writes today's date and CR LF into the date file, replacing what it held. On failure shows
// and logs the error and returns false; the next run then finds a new day again.
bool writeDateFile();
// True when the daily maintenance is due: the date file is missing (shown and logged), empty,
// or holds another date. The test writes nothing; the maintenance writes the date when it has
// finished.
bool isNewDay();

}  // namespace common
