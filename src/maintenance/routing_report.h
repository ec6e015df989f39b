// The routing-time bulletins BBSTIMES.ANS (ANSI colours) and BBSTIMES.ASC (plain text) in the
// door directory (the ROUTE run mode): for every BBS of the league, in table order, how long its
// last packet took to get here, from the routing table ROUTEINF.DAT.
#pragma once

#include <string>

namespace maintenance {

void writeRoutingBulletins();

// The text of both bulletins with LF line ends, from the routing table's bytes (a record past
// its end holds no data). Pure: no files, no screen.
struct RoutingBulletins {
  std::string ansi;
  std::string plain;
};
RoutingBulletins formatRoutingBulletins(const std::string& table);

}  // namespace maintenance
