// The routing-time bulletins BBSTIMES.ANS and BBSTIMES.ASC (the ROUTE run mode).
#pragma once

namespace league {

void writeRoutingReport();

}  // namespace league
