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
#include <vector>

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

// A body line cut into the pieces that each take one row of a screen `columns` wide: at most
// columns - 1 characters shown, so that the cursor never wraps by itself, broken after the last
// blank that fits, or where the row ends when no blank does. Back-quoted colour names take no
// room (the kit shows them as colours, or not at all) and are never cut apart; an empty line is
// one empty piece.
std::vector<std::string_view> screenRowsOf(std::string_view line, std::size_t columns);

}  // namespace messages
