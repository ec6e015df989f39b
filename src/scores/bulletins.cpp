// HOOK: this operation is not built yet; the run mode that calls it only writes its log line.
#include "scores/bulletins.h"

namespace scores {

void writeTop15Bulletins(int /*lastTournament*/) {}

}  // namespace scores
