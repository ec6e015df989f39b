// The sysop's message to every league BBS (the SENDALL run mode).
#pragma once

namespace league {

void sendSysopBroadcast();

}  // namespace league
