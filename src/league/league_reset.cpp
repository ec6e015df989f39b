// HOOK: this operation is not built yet; the run mode that calls it only writes its log line.
#include "league/league_reset.h"

namespace league {

void resetLeague() {}

}  // namespace league
