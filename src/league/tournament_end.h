// The end of a tournament: when the day counter has passed the tournament length (or a reset is
// forced), the last tournament's bulletins are written and the tournament starts again at day 0
// with no players and no messages.
//
// It belongs to the tournament's life, but it sits with the league's exchange: a forced reset from
// the coordinator is carried out by the inbound run that took the marker in, and the maintenance
// room above calls it like any other step.
#pragma once

#include <cstdint>
#include <string>

namespace league {

// The tournament length that asks for a reset whatever the day; it stays for the rest of the run.
constexpr std::int16_t kForcedReset = -5;

// Resets when the current day is greater than the tournament length (signed) and the length is
// not 0. In order: LST15PLY and LST15BBS from the standings as they are, the players' message
// files, the outbound league message files, PLAYER.DAT, CURRENT.DAY, then day 0 stored anew.
// A file that cannot be removed does not stop the reset: it is shown and logged, and the reset
// ends saying it is incomplete instead of finished.
void checkTournamentEnd();
// The forced form: sets the tournament length to kForcedReset and runs the check.
void forceTournamentEnd();

}  // namespace league
