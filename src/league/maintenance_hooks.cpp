// HOOKS: empty stand-ins for the maintenance steps of other modules (see maintenance_hooks.h).
// They do nothing yet; the modules that own these steps replace them.
#include "league/maintenance_hooks.h"

namespace scores {
void checkTournamentEnd() {}  // hook: tournament-end check
}  // namespace scores
