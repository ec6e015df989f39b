// Reading the messages waiting for the current player: shown after login and before every main
// menu, each once, with the offer of a reply.
#pragma once

namespace messages {

// Shows the current player's waiting messages, oldest first, and offers a reply to each. A
// message counts as read once its reply question is answered; until then it stays on disk, so
// a call that ends midway, or a reading copy that cannot be opened, loses nothing.
void readMessages();

}  // namespace messages
