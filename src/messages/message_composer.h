// Writing a message to another player, new from the main menu or as a reply to one being read,
// and delivering it: to the addressee's message file here, or to the outbound file for the
// addressee's BBS.
#pragma once

namespace messages {

constexpr int kNewMessage = 0;
constexpr int kReply = 1;

// form: kNewMessage (the addressee is searched for) or kReply (the addressee is
// players::foundPlayer, the message answered is in the body buffer). The message is delivered
// or dropped: the caller quit, aborted, left the text empty, or the addressee has gone. A message
// whose file cannot be written is said so, logged, and sent again while the caller asks for it.
// A call whose tournament has ended (reset meanwhile) sends nothing and is told why.
void sendMessage(int form);
// True once this call was told that its tournament has ended: it leaves the door at the menu.
bool callOfEndedTournament();

}  // namespace messages
