// Player messages that arrived in a packet (IN\ZAB_KS_M.<own number>), delivered into the
// addressees' message files.
#pragma once

namespace league {

void deliverInboundMessages();

}  // namespace league
