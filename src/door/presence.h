// The node presence file ONLINE.<node>: the first 36 bytes of the logged-in player's record (the
// handle, then the first 15 bytes of the user name), there while a player is in the door.
//
// The session holds its presence file for as long as it lives (platform::createHeldFile), so a
// presence file nobody holds is a ghost: its session ended without its exit (killed, a power cut,
// a crashed BBS). Every caller's start and MAINTAIN clear the ghosts of all nodes, so that the
// BBS's list of who is online does not keep showing a player who is gone.
#pragma once

#include <string>

namespace door {

std::string presenceFileName(int node);
// Replaces any old presence file of this node with the current player's, held until
// removePresenceFile.
void writePresenceFile();
// This node's presence file: let go of and removed (the session's own exit).
void removePresenceFile();
// Removes every node's presence file that no live session holds; each one is logged.
void removeGhostPresenceFiles();

}  // namespace door
