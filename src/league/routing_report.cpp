// HOOK: this operation is not built yet; the run mode that calls it only writes its log line.
#include "league/routing_report.h"

namespace league {

void writeRoutingReport() {}

}  // namespace league
