// Who made a received packet, and what it may therefore change.
//
// A signed league (INTERBBS.CFG pins the coordinator's key with CoordinatorKey): every packet
// must carry its maker's signature (league/packet_signature.h), checked against the maker's key:
// the pinned one for the coordinator, the LinkKey of the maker's block for a member. A packet is
// refused whole when it is unsigned, made by a BBS without a key, altered, made by this BBS
// itself, made in another tournament than this BBS's (league/tournament_number.h; only the
// coordinator's packets of a later tournament are taken, and move this BBS on to it), or taken
// before or older than the window of what was taken from its maker (league/accepted_packets.h).
//
// A league without keys: the maker is the origin of the routing record the packet carries (or,
// without one, its last hop). Nothing proves it, so the door says once per run that the league
// is unsigned.
//
// Either way a packet made by BBS M changes only players whose home BBS is M and the routing row
// of M, and only a packet made by the coordinator brings the coordinator's files and the reset
// marker; in a signed league its messages must also come from players whose home BBS is M.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive.h"

namespace league {

struct PacketVerdict {
  bool accepted = false;
  int maker = 0;
  bool signedLeague = false;
  std::uint32_t tournament = 0;  // the one it was signed in (signed leagues)
  bool laterTournament = false;  // the coordinator's, of a tournament after this BBS's
  std::string reason;            // why it was refused
};

bool leagueIsSigned();
// Shows and logs, once per run, that the league's packets carry no proof of their maker.
void noteUnsignedLeague();
// The verdict on a packet's entries; lastHop is the BBS whose FROMBBS.DAT it carries. An accepted
// signed packet's time is taken into its maker's window.
PacketVerdict judgePacket(const std::vector<platform::ArchiveEntry>& entries, int lastHop);

// The signing time of the packet file (0 when it has no readable signature): waiting packets are
// taken in in the order their makers made them.
std::int64_t packetSigningTime(const std::string& archive);
// Adds this BBS's signature to the archive it has just packed; false (logged) when it cannot be
// signed, and the packet then goes unsigned. The secret key is wiped from memory when it is done.
bool signOwnPacket(const std::string& archive);

}  // namespace league
