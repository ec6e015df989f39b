// The kit's run state beyond the control record: starting a session on a given terminal (tests,
// batch modes) and putting the kit back to its first state (tests that run many sessions).
#pragma once

#include <memory>

#include "doorkit/terminal.h"

namespace od::kit {

// Starts the kit on this terminal without reading a drop file or configuration file. The caller
// sets od_control's flags (ansi, avatar, rip, userName...) before or after.
void startSession(std::unique_ptr<Terminal> terminal);
// Back to the state before od_init: control record defaults, empty key buffer, blank screen
// model, no terminal, before-exit callback not yet run.
void resetSession();
// When set, od_exit throws od::DoorExit after running the before-exit callback instead of ending
// the process. Tests set it.
void setExitThrows(bool throws);

}  // namespace od::kit
