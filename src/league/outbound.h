// Outbound packaging: what this BBS has for the league packed into a zip packet, one copy per
// destination in OUTBOUND\, each sent as a file attached to a netmail; and the forwarding of
// packets received from one partner to the others.
//
// The packet carries every file of OUT\ (players ZAB_KS_P.DAT, the routing record ZAB_KS_R.DAT,
// messages ZAB_KS_M.<n>, the reset marker ZAB_KS_N.DAT, the coordinator's INTERBBS.CFG, the
// members' PLAYINFO.DAT and NEWDATA.DAT) plus FROMBBS.DAT, the address of its last hop.
#pragma once

#include <string>
#include <vector>

#include "common/league_config.h"
#include "fidonet/league_result.h"
#include "league/routing_record.h"

namespace league {

constexpr int kMessagesOnly = 0;  // the OUTBOUND mode and the league reset
constexpr int kWithPlayers = 1;   // the daily maintenance

// The result of the last netmail written in this run; success while none was.
extern fidonet::LeagueResult lastLeagueResult;

void makeOutbound(int mode);
// This BBS's own players (home BBS ownNumber, or 0, which becomes ownNumber in PLAYER.DAT too)
// into OUT\ZAB_KS_P.DAT, in wealth order.
void exportPlayers();
// The routing record of a packet made now, into OUT\ZAB_KS_R.DAT.
void writeRoutingRecord();
// Packs (own packet: forwarding 0) or re-labels (forwarding 1: receivedArchive, the packet
// being taken in) and sends a copy to each destination. excluded: ownNumber for an own packet,
// the number of the BBS the packet came from when forwarding; maker, when forwarding a packet
// whose maker is proven, is never sent it back either (0: none).
void sendPackets(int forwarding, int excluded, const std::string& receivedArchive = "", int maker = 0);
// Moves every file of OUT\ into archive (none: no archive); false, with the files back in
// OUT\, when the archive cannot be written.
bool packOutFolder(const std::string& archive);
// 0, or -1 when a file cannot be opened (shown and logged). A copy that fails while writing
// ends the run with error level -1, as a copy command that cannot run does.
int copyFileForRouting(const std::string& from, const std::string& to);

// Who gets a copy: in table order, the linked members but the excluded one; a wagon-wheel hub
// sends to every member but itself and the excluded one; a wagon-wheel member sends its own
// packets to the hub (the first member listed) and forwards nothing. alsoExcluded: a second BBS
// left out (0: none).
std::vector<const LeagueNode*> packetDestinations(bool forwarding, int excluded, int alsoExcluded = 0);
// "KS071234.001": game code, destination number, seconds and hundredths, league ID.
std::string packetArchiveName(int number, int seconds, int hundredths);
// The routing record of a packet made at this moment by this BBS.
RoutingRecord newRoutingRecord();

}  // namespace league
