// Screen files as the kit shows them: the SAUCE record some art editors append is not part of
// the picture, and plain-text screens may end their lines with LF alone.
#pragma once

#include <string>
#include <string_view>

namespace od::kit {

// The file's bytes without a SAUCE record at its end: the 128-byte block that starts with
// "SAUCE00", a COMNT block of comment lines before it when the record counts any, and the
// end-of-file byte 0x1A before those. Data without a record comes back whole.
std::string_view withoutSauce(std::string_view data);

// Text with every LF that has no CR before it made CR LF.
std::string withCrLf(std::string_view text);

}  // namespace od::kit
