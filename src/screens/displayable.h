// Names that other people chose, made safe to show. Handles and user names travel between BBSs
// in league packets and BBS names come from the league file, so any byte can arrive in them; a
// control byte printed as it is would act on the caller's terminal (an escape sequence, a clear
// screen, a bell). Every such name goes through displayable() before it is printed, and always as
// a "%s" argument, never as the format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace screens {

// The text with every control byte (below 32, and 127) replaced by '?', and every back-quote,
// which would start a colour code, by an apostrophe.
std::string displayable(std::string_view text);
// The same for a fixed-size record field that may lack its terminating NUL.
std::string displayable(const char* field, std::size_t fieldSize);

}  // namespace screens
