// Packets handed to a binkd-style outbound (BSO) instead of netmail, for sysops who run a binkp
// mailer without a tosser: each copy is listed in the destination's flow file, "^" before its
// path so that the mailer deletes it once sent.
//
// Names as BSO has them: the zone of this BBS's own address in the outbound folder itself,
// another zone in "<folder>.zzz" beside it (three hex digits); a node's flow file is
// "<net><node>.?lo" in eight hex digits, a point's "<net><node>.pnt/0000<point>.?lo". The
// flavour follows the door's netmail flags: hold "h", else crash "c", else normal "f". While a
// flow file is written its node is held busy by "<net><node>.bsy", the lock the mailer honours
// and takes itself while it talks to that node.
#pragma once

#include <string>

#include "common/fido_address.h"
#include "league/league_result.h"

namespace league {

// The flow file for to, in outbound (ownZone: the zone of the outbound folder itself).
std::string flowFilePath(const std::string& outbound, const FidoAddress& to, unsigned ownZone, char flavour);
// Lists file (an absolute path) in the flow file of the destination address: kLeagueSuccess,
// kMissingBsoOutbound when the folder does not exist, kGeneralFailure (logged) when the flow file
// cannot be written or the node stays busy.
LeagueResult queueInBso(const std::string& outbound, const std::string& destination, const std::string& file);

}  // namespace league
