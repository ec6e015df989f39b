// The node presence file ONLINE.<node>: the first 36 bytes of the logged-in player's record (the
// handle, then the first 15 bytes of the user name), there while a player is in the door.
#pragma once

#include <string>

namespace door {

std::string presenceFileName(int node);
// Replaces any old presence file of this node with the current player's.
void writePresenceFile();

}  // namespace door
