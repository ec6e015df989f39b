// Inbound processing: the packets the mailer delivered into the inbound directory, unpacked,
// merged into this BBS's files, their routing time recorded, forwarded to the other partners,
// and a forced league reset carried out once after all of them (in a signed league, at once
// after the coordinator's packet that brought it).
//
// Packets come from other machines and are not trusted: a file that is no zip archive (empty,
// cut short, anything else) is skipped with a log line and left for the mailer; entries with
// unsafe names or too many bytes are refused; only the exchange files are unpacked: the player,
// routing and reset files and this BBS's message file into IN, and, from the coordinator, into
// the door directory (INTERBBS.CFG, PLAYINFO.DAT, NEWDATA.DAT, FROMBBS.DAT, message files).
#pragma once

#include <string>

#include "league/routing_record.h"

namespace league {

// Every KS*.<league ID> in the inbound directory, in name order.
void processInbound();
// Merges the unpacked files of one packet from IN\ that maker made (0: not known): routing
// record, players, messages.
void mergeInbound(int maker = 0);
// IN\ZAB_KS_R.DAT: shows the routing time and stores the record in ROUTEINF.DAT, at the row of
// the origin it names; a record that names another origin than the packet's maker (when known)
// is refused.
void readRoutingRecord(int maker = 0);
// Writes record at its origin's place in ROUTEINF.DAT (created with 257 empty records of '0');
// an origin outside 0 to 256 writes nothing.
void storeRoutingInfo(const RoutingRecord& record);
// The player records of IN\ZAB_KS_P.DAT merged into PLAYER.DAT.
void mergeInboundPlayers();

}  // namespace league
