// Netmail handed to a binkd-style outbound as FidoNet packets, for sysops who run a binkp
// mailer without a tosser: the packed message goes into the node's mail packet, which binkd
// sends as it is, "<stem>.out" for normal mail, ".cut" for crash and ".hut" for hold (stem,
// zone and point folders as the flow files have them).
//
// Beside binkd: the node is held busy by its ".bsy" for the whole change, so binkd never sends
// a packet half written (it waits, as it does for the flow files, and while binkd is in session
// with the node the door waits up to a minute). The packet is replaced whole (a new file renamed
// over the old), so a failure leaves the old packet as it was. A packet there that is no packet
// of ours to add to (another origin, destination or password, or not ended as a packet ends) is
// never written into: a new packet of its own name ("<8 hex digits>.pkt") is listed in the
// flow file instead, "^" so that binkd deletes it once sent.
#pragma once

#include <string>

#include "common/fido_address.h"
#include "fidonet/ftn_packet.h"
#include "fidonet/league_result.h"

namespace fidonet {

struct BsoAttachment {
  std::string path;           // empty: none
  bool deleteAfterSent = false;
};

// The packet file for to of that flavour ('f', 'c' or 'h'), in outbound.
std::string bsoPacketPath(const std::string& outbound, const FidoAddress& to, unsigned ownZone, char flavour);

// Adds message (one packed netmail, as encodePackedNetmail makes it) to the node's packet,
// making the packet with header when there is none; an attached file is listed in the node's
// flow file of the same flavour. kLeagueSuccess; kMissingBsoOutbound when the folder does not
// exist; kGeneralFailure (logged, and nothing left changed) when the node stays busy or a
// file cannot be written.
LeagueResult addToBsoPacket(const std::string& outbound, unsigned ownZone, char flavour, const PacketHeader& header,
                            const std::string& message, const BsoAttachment& attachment);

}  // namespace fidonet
