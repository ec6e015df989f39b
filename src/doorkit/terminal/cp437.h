// Code page 437 shown on a UTF-8 console: the sysop's own terminal in local and batch modes.
#pragma once

#include <string>
#include <string_view>

namespace od::kit {

// The UTF-8 form of one code-page-437 byte. Bytes 3 to 6 become the suit glyphs the door draws
// cards with; every other byte below 0x80 stays itself, since the console acts on those.
std::string cp437ToUtf8(unsigned char byte);
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace od::kit
