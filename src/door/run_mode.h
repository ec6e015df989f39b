// Which operation a run performs, chosen from the command line.
#pragma once

#include <string>
#include <vector>

namespace door {

enum class RunMode { Door, Config, Route, Bulletins, Inbound, Outbound, SendAll, Maintain, Reset, Delete };

struct RunChoice {
  RunMode mode = RunMode::Door;
  bool binkley = false;  // the mailer wants Binkley-style file-attach subjects
};

// A mode word counts only as a whole argument, in any case and at any position, so that a path
// such as /bbs/config/door32.sys never selects a mode. With several mode words the first in the
// order CONFIG, ROUTE, BULLETINS, INBOUND, OUTBOUND, SENDALL, MAINTAIN, RESET, DELETE wins.
RunChoice chooseRunMode(const std::vector<std::string>& args);

const char* runModeWord(RunMode mode);

}  // namespace door

namespace door {
// Set when the command line holds the word BINKLEY; the outbound packaging reads it.
bool binkleyFlag();
}  // namespace door
