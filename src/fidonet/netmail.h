// The netmail module: message files in the netmail directory that the FidoNet mailer sends,
// each addressed to one league BBS, most of them carrying a packet as an attached file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/league_config.h"
#include "fidonet/league_result.h"
#include "fidonet/netmail_message.h"

namespace fidonet {

// True when the door settings name a BSO outbound: netmail is then packed into FidoNet packets
// there (netmail_packet.h) instead of being written as message files.
bool packingForBso();
// 0, or kBadParameter / kMissingNetmailDir: the netmail directory must exist (the BSO outbound
// instead, kMissingBsoOutbound, while packing for it) and the league must have a name.
LeagueResult checkLeagueInfo(const LeagueInfo* info);
// True for an existing directory; one trailing separator is ignored.
bool dirExists(const std::string& dir);
// path, a separator unless it ends in one, and the name.
std::string makeFilename(const std::string& path, const std::string& name);
// One more than the largest number that begins a "*.msg" name (found in any case) in dir, and
// at least 2: 1.msg is the tossers' high-water mark. A name that does not begin with a digit
// counts as 0.
long nextMessageNumber(const std::string& dir);
// Writes "<n>.msg" (lower case, as Linux tossers look for it) with the header and the body. The
// file is created exclusively: true only when it did not exist and was written whole; nothing
// is left behind otherwise.
bool writeMessageFile(const std::string& dir, long number, const NetmailHeader& header, const std::string& body);

// One message to node, from fromName to toName about subject (set in info by the caller), with
// the first length bytes of text as its text. Its number is the next free one (counted on from
// the last one written while a MessageNumbering is held); when another run has just taken that
// number, the next one is tried.
LeagueResult sendNetmail(const LeagueInfo* info, const LeagueNode* node, const char* text, std::size_t length);
// The same message to every member whose number is not excluded, in table order; the first
// failure ends the walk and is returned.
LeagueResult sendToAllNodes(const LeagueInfo* info, const char* text, std::size_t length, int excluded);

}  // namespace fidonet
