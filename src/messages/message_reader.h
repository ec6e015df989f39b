// Reading the messages waiting for the current player: shown before every main menu.
#pragma once

namespace messages {

// Shows the current player's newly arrived messages, offering a reply to each.
void readMessages();

}  // namespace messages
