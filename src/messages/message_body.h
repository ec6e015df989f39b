// The one message body buffer and what is done with a body's text: quoting it for a reply and
// making a line of it safe to show.
//
// The buffer holds the text as a NUL-terminated string of at most kMessageBodySize - 1
// characters. The reader leaves the message being read in it (so that a reply can quote it),
// the composer edits it, and the sysop's broadcast editor uses it too. Every walk over it is
// bounded by its size, so a body that filled it to the last byte is never read past.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "messages/message_record.h"

namespace messages {

// kMessageBodySize bytes.
char* messageBody();
void clearMessageBody();
// The body's text: up to its NUL, never past the buffer.
std::string_view messageBodyText();

// The body quoted for a reply: every line, an empty last line after a final LF included, led
// by ">". CR is an ordinary character; LF ends a line. Cut so that the result and its NUL fit
// the buffer.
std::string quoteBody(std::string_view body);

// A line of a received body as it may reach a caller: back-quoted colour names stay (the kit
// shows them as colours), a tab becomes a blank, and every other control byte (escape, the
// AVATAR codes, form feed, bell, backspace) becomes '?', so a body from anywhere cannot move
// the cursor, clear the screen or send the terminal a command.
std::string shownBodyLine(std::string_view line);

}  // namespace messages
