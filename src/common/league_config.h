// The league configuration INTERBBS.CFG: the table of member BBSs, this BBS's league number, its
// direct partners, the league options, and the names of the BBSs by number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LeagueNode {
  std::string address;   // at most 23 characters
  std::int16_t number = 0;
  std::string name;      // at most 20 characters
  bool linked = false;   // a direct exchange partner of this BBS
  std::string key;       // LinkKey: the member's public packet key as written (hex), or ""
  // LinkPacketPassword: the password of the FidoNet packets sent to this member, at most 8
  // characters; empty = none.
  std::string packetPassword;
  // LinkMaxPlayers: how many live players of this member PLAYER.DAT may hold; -1 (not given) =
  // the fair share, kMaxPlayers divided by the number of members.
  int maxPlayers = -1;
};

struct LeagueInfo {
  std::string address;     // this BBS, from ThisBBSAddress
  std::string leagueName;  // "ZAB_KS League <id>"
  std::string netmailDir;
  std::int16_t crash = 0, hold = 0, killSent = 0;
  std::int16_t fileAttach = 0, killFileSent = 0;
  std::string fromName, toName, subject;
  bool binkley = false;  // the mailer wants "^" before an attached path (BINKLEY on the command line)
  std::vector<LeagueNode> nodes;  // in file order; nodeCount is nodes.size()
};

namespace league {

extern LeagueInfo leagueInfo;
extern std::int16_t ownNumber;      // 0 = no league, 1 = the coordinator
extern std::string ownHostList;
extern bool useWagonWheel;          // default off
extern bool checkForDupes;          // default on

// Packet keys. CoordinatorKey: the coordinator's public key as this BBS's sysop pinned it (hex);
// "" for a league whose packets are not signed. LinkKey, in a member's block, is that member's
// key (LeagueNode::key). Both are read in a pass of their own, after the table, as is
// LinkMaxPlayers (LeagueNode::maxPlayers).
extern std::string coordinatorKey;

// 0, or 6 when the file cannot be read (a missing file leaves an empty table, ownNumber 0).
// Numbers (LinkNumber, Max_Games, Length) beyond the 16-bit range are clamped to it; a line
// longer than 128 characters is cut there and the rest of it dropped; addresses, names and the
// own host list are cut to 23, 20 and 149 characters. An empty ThisBBSAddress finds no block
// of its own, so this BBS is then no member (ownNumber 0) rather than the first one listed.
int readLeagueConfig();
// Calls handler(keyword index, value) for each line whose keyword is in the list; false when the
// file cannot be opened.
bool readKeywordFile(const std::string& path, const std::vector<std::string>& keywords,
                     const std::function<void(int index, const std::string& value)>& handler);
// The name of league BBS number n; this BBS's own number gives the kit's BBS name, a number
// nobody has gives "BBS <n> (Unknown)". Returned by value: earlier results stay valid.
std::string leagueBbsName(int number);

}  // namespace league
