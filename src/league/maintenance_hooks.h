// The steps of the daily maintenance that other modules carry out: taking in the waiting league
// packets, sending this BBS's packet, and ending the tournament when its length has run out.
//
// HOOKS: until those modules exist, maintenance_hooks.cpp gives these functions empty bodies,
// so the day advance runs its own steps around them. The inbound, outbound and tournament-end
// modules define them for real and that file goes.
#pragma once

namespace league {

// Processes every packet waiting in the inbound directory, then a forced reset if one arrived.
void processInbound(int flag);
// Makes and sends this BBS's packet: 1 with player data (daily maintenance), 0 messages only.
void makeOutbound(int flag);

}  // namespace league

namespace scores {

// Ends and resets the tournament when its length has run out (or a reset has been forced).
void checkTournamentEnd();

}  // namespace scores
