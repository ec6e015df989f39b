// The door log: od_log_write appends one timestamped line to od_control.logFile in the door
// directory. The file is opened and closed for every line, since the door on every node may
// write to the log at any time.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace od::kit {

// "> HH:MM:SS DD-Mon-YY text" followed by CR LF; a line end at the end of text is not doubled.
std::string formatLogLine(const std::tm& when, std::string_view text);

}  // namespace od::kit
