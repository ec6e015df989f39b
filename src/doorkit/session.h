// The kit's run state beyond the control record: starting a session on a given terminal (tests,
// batch modes) and putting the kit back to its first state (tests that run many sessions).
#pragma once

#include <memory>

#include "doorkit/terminal/terminal.h"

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
// Frees the windows still open (a run that ended inside a question); resetSession calls it.
void forgetWindows();

// Ends the run through od_exit when the caller is gone (a failed write, EOF, SIGHUP, SIGTERM).
// Every input call and od_sleep start with it (output calls only note the loss: the before-exit
// callback may still write), so that a hang-up is acted on from the main flow and never inside a
// signal handler. Once od_exit has begun it does nothing: the
// before-exit callback runs to its end even on a dead line.
void exitIfCarrierLost();
// While one lives, exitIfCarrierLost does not end the run, so that work whose files belong
// together (one step of the daily maintenance) is finished first; the first check after the last
// one has gone ends the run. Nest freely.
class ExitDeferral {
 public:
  ExitDeferral();
  ~ExitDeferral();
  ExitDeferral(const ExitDeferral&) = delete;
  ExitDeferral& operator=(const ExitDeferral&) = delete;
};
// True from the start of od_exit (or of a failed start) on.
bool exiting();
// The last od_set_statusline setting. The kit keeps it only: on Linux the door has no local
// console beside the caller's screen to show a status line on.
int statusLineSetting();

}  // namespace od::kit
