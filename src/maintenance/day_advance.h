// The daily maintenance: the MAINTAIN run mode, and what the first run of a new day does before
// anything else.
#pragma once

namespace maintenance {

// Takes in waiting packets, counts the tournament day in CURRENT.DAY up by one (it becomes
// players::currentDay), sends this BBS's packet when there is a league file, runs the
// tournament-end check, and writes today's date into the date file. The MAINTAIN mode: it runs
// always, after any maintenance another run is doing at that moment has finished.
void advanceDay();
// The first run of a new day: the same steps, but only when the maintenance is still due once
// this run's turn comes, so that nodes starting together count the day once. True when it ran.
bool advanceDayWhenDue();

}  // namespace maintenance
