// HOOKS: empty stand-ins for the maintenance steps of other modules (see maintenance_hooks.h).
// They do nothing yet; the modules that own these steps replace them. The tournament-end check
// lives in scores/tournament_end.cpp.
#include "league/maintenance_hooks.h"

namespace league {
void processInbound(int /*flag*/) {}  // hook: inbound packets
void makeOutbound(int /*flag*/) {}    // hook: this BBS's packet out
}  // namespace league
