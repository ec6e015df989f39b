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
#include "fidonet/league_result.h"

namespace fidonet {

// The flow file for to, in outbound (ownZone: the zone of the outbound folder itself).
std::string flowFilePath(const std::string& outbound, const FidoAddress& to, unsigned ownZone, char flavour);

// True when the outbound folder exists (one trailing separator is ignored).
bool bsoOutboundExists(const std::string& outbound);

// "h" for hold, else "c" for crash, else "f": the flavour letter of the door's netmail flags.
char bsoFlavour(bool hold, bool crash);

// One node of the outbound held busy by its "<stem>.bsy" for as long as this lives: made with
// the zone and point folders it needs, waiting up to a minute while the mailer is in session
// with that node. held() is false (and logged) when the node stayed busy or the busy file
// cannot be made.
class BsoNodeHold {
 public:
  BsoNodeHold(const std::string& outbound, const FidoAddress& to, unsigned ownZone);
  ~BsoNodeHold();
  BsoNodeHold(const BsoNodeHold&) = delete;
  BsoNodeHold& operator=(const BsoNodeHold&) = delete;

  bool held() const { return held_; }
  // "<folder>/<stem>.<extension>": the node's queue file of that extension.
  std::string path(const std::string& extension) const;
  const std::string& folder() const { return folder_; }
  // Adds lines (each ended by "\n") at the end of the flow file of that flavour in one write;
  // false (logged) when they cannot be written.
  bool appendToFlowFile(char flavour, const std::string& lines) const;

 private:
  std::string folder_;
  std::string stem_;
  bool held_ = false;
};
// Lists file (an absolute path) in the flow file of the destination address: kLeagueSuccess,
// kMissingBsoOutbound when the folder does not exist, kGeneralFailure (logged) when the flow file
// cannot be written or the node stays busy.
LeagueResult queueInBso(const std::string& outbound, const std::string& destination, const std::string& file);

}  // namespace fidonet
