// HOOK: this operation is not built yet; the run mode that calls it only writes its log line.
#include "league/broadcast.h"

namespace league {

void sendSysopBroadcast() {}

}  // namespace league
