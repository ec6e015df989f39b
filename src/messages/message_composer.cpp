// HOOK: the main menu's S)end item calls sendMessage(kNewMessage). The message composer replaces
// this empty body.
#include "messages/message_composer.h"

namespace messages {

void sendMessage(int /*form*/) {}

}  // namespace messages
