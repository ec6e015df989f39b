// The number of the league's tournament, kept in TOURNEY.DAT in the door directory: 0 for the
// league's first tournament (and on a BBS that never had the file), one more after each league
// reset of the coordinator. Every signed packet names the tournament it was made in, so that a
// packet of an ended tournament, a replayed reset among them, changes nothing, however much of
// SIGNTIME.DAT a BBS has lost.
//
// Only the coordinator moves the number on: by its own reset, and on a member by the reset the
// coordinator's packet brings, or by a packet the coordinator signed in a later tournament (the
// member missed that reset). A member never moves it by itself.
#pragma once

#include <cstdint>

namespace league {

std::uint32_t currentTournament();
// Stores number; false (shown and logged) when TOURNEY.DAT cannot be written.
bool storeTournament(std::uint32_t number);

}  // namespace league
