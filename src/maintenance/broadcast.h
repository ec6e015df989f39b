// The sysop's message to every league BBS (the SENDALL run mode): one netmail to each other
// member listed in INTERBBS.CFG, linked or not, optionally with a file attached; not packed
// and not forwarded.
#pragma once

namespace maintenance {

void sendSysopMessage();

}  // namespace maintenance
