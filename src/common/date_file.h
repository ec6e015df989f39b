// The calendar-date file ZAB_KS_D.DAT, which holds the date of the last daily maintenance as
// MM/DD/YY, and the new-day test made against it at the start of a run.
//
// While a maintenance is under way, a second line notes how far its count of the tournament day
// has gone: "MM/DD/YY counting N" is written before CURRENT.DAY is given day N, and
// "MM/DD/YY counted" once it has been. A maintenance killed before it finished leaves the line,
// and the next one goes on from there: after "counted" it counts nothing, after "counting N" it
// counts only when CURRENT.DAY does not hold N yet. So the day is counted once wherever the kill
// lands. Readers of the date take only the first word, so the line changes nothing for them.
//
// The date file is written over from its start and only then cut to its new length, never
// emptied first: a kill in between leaves the new lines whole, followed by a tail of the old text
// that no reader looks at (the date is the first word, a note the words after it).
#pragma once

#include <cstdint>
#include <optional>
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
// Notes that today's count is about to give CURRENT.DAY this day, the last finished date kept
// before it. False (shown and logged) when the note cannot be written.
bool markDayCounting(std::int16_t day);
// Notes that today's tournament day has been counted, the last finished date kept before it.
// False (shown and logged) when the note cannot be written.
bool markDayCounted();

// How far today's count went in a maintenance that has not finished.
struct DayNote {
  bool counted = false;                  // the count is done
  std::optional<std::int16_t> countingTo;  // it was about to store this day, and may have
};
DayNote dayNoteToday();

}  // namespace common
