// The daily maintenance: the MAINTAIN run mode, and what the first run of a new day does before
// anything else.
#pragma once

namespace league {

// Takes in waiting packets, counts the tournament day in CURRENT.DAY up by one (it becomes
// players::currentDay), sends this BBS's packet when there is a league file, runs the
// tournament-end check, and writes today's date into the date file.
void advanceDay();

}  // namespace league
