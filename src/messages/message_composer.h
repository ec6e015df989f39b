// Writing a message to another player, new from the main menu or as a reply to one being read.
#pragma once

namespace messages {

constexpr int kNewMessage = 0;
constexpr int kReply = 1;

// form: kNewMessage or kReply. The message is delivered or silently dropped.
void sendMessage(int form);

}  // namespace messages
