// Netmail as FidoNet packets in the BSO outbound: with BSOOutbound set, every netmail that would
// be a "*.msg" for a tosser to send is packed instead, into the destination's packet that binkd
// sends as it is. The packed message is the stored one's twin (names, subject, date, the
// addressing kludges INTL, FMPT and TOPT, the text) with what a message needs once it leaves
// this system: MSGID with a serial that never comes twice, the door's PID, and CHRS "CP437 2"
// when the message holds characters beyond ASCII. The packet carries the addressee's packet
// password from INTERBBS.CFG. A file attached to it is listed in the node's flow file.
#pragma once

#include <string_view>

#include "common/league_config.h"
#include "fidonet/league_result.h"

namespace fidonet {

// The message of sendNetmail, packed into outbound: kLeagueSuccess, kMissingBsoOutbound, or
// kGeneralFailure when no serial can be had or the packet cannot be written (then nothing is
// sent).
LeagueResult sendNetmailPacket(const std::string& outbound, const LeagueInfo& info, const LeagueNode& node,
                               std::string_view text);

}  // namespace fidonet
