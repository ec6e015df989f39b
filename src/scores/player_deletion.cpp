// HOOK: this operation is not built yet; the run mode that calls it only writes its log line.
#include "scores/player_deletion.h"

namespace scores {

void deletePlayers() {}

}  // namespace scores
