// The steps of the daily maintenance that other modules carry out: taking in the waiting league
// packets, sending this BBS's packet, and ending the tournament when its length has run out.
//
// They are defined by those modules: league/inbound.cpp, league/outbound.cpp and
// league/tournament_end.cpp (whose headers declare them too).
#pragma once

namespace league {

// Processes every packet waiting in the inbound directory, then a forced reset if one arrived.
void processInbound();
// Makes and sends this BBS's packet: 1 with player data (daily maintenance), 0 messages only.
void makeOutbound(int flag);
// Ends and resets the tournament when its length has run out (or a reset has been forced).
void checkTournamentEnd();

}  // namespace league
