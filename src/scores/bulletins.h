// The top-15 player and BBS bulletins (the BULLETINS run mode, and the end of a tournament).
#pragma once

namespace scores {

void writeTop15Bulletins(int lastTournament);

}  // namespace scores
