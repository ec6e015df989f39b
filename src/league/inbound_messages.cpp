// HOOK: the delivery waits for the message codecs; until then the file stays in IN\.
#include "league/inbound_messages.h"

namespace league {

void deliverInboundMessages() {}

}  // namespace league
