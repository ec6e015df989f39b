// HOOK: the main menu calls readMessages() before it draws itself. The message reader replaces
// this empty body.
#include "messages/message_reader.h"

namespace messages {

void readMessages() {}

}  // namespace messages
