// The signals that mean the caller or the system wants the door gone: hang-up (SIGHUP) and
// terminate (SIGTERM), plus a broken line (SIGPIPE).
//
// Rules: the handler only calls onSignal, which must do nothing but set a SignalFlag; the main
// flow looks at the flag and acts on it. A blocked wait for input comes back early when a
// signal arrives, so the flag is seen without delay. SIGPIPE is ignored: a write to a closed
// line fails instead, and the writer treats that as the hang-up.
#pragma once

#include <csignal>

namespace platform {

// The type of a flag that a signal handler may set.
using SignalFlag = volatile std::sig_atomic_t;

// Takes the signals; the handlers found are kept for restoreHangUpSignals. Calling it again
// replaces onSignal and keeps the first handlers found.
void installHangUpSignals(void (*onSignal)());
// Puts back the handlers found by the first install; nothing when none is installed.
void restoreHangUpSignals();
// Stops the process where it stands, as Ctrl-Z does (SIGSTOP; on Windows its main thread is
// suspended), until it is continued or killed.
void stopSelf();
// Ends the process at once, as a power cut or SIGKILL does: no handler, no flush, no cleanup.
void killSelf();

}  // namespace platform
