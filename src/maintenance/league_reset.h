// The league reset (the RESET run mode): the coordinator ends the tournament on every member by
// sending the forced-reset marker at once; a member may only reset its own local game; a BBS in
// no league resets its local game without a question.
#pragma once

#include <string>

namespace maintenance {

void resetLeague();
// Writes the marker triple into path (created or emptied); false when it cannot be written.
bool writeResetMarker(const std::string& path);

}  // namespace maintenance
