// sigaction for SIGHUP, SIGTERM and SIGPIPE.
#include "platform/hangup_signals.h"

#include <signal.h>

namespace platform {
namespace {

void (*volatile g_onSignal)() = nullptr;

void onHangUpSignal(int) {
  if (g_onSignal) g_onSignal();
}

struct SavedSignals {
  bool installed = false;
  struct sigaction hangUp{}, terminate{}, pipe{};
};
SavedSignals g_saved;

}  // namespace

void installHangUpSignals(void (*onSignal)()) {
  g_onSignal = onSignal;
  if (!g_saved.installed) {
    ::sigaction(SIGHUP, nullptr, &g_saved.hangUp);
    ::sigaction(SIGTERM, nullptr, &g_saved.terminate);
    ::sigaction(SIGPIPE, nullptr, &g_saved.pipe);
    g_saved.installed = true;
  }
  struct sigaction hangUp{};
  hangUp.sa_handler = onHangUpSignal;
  sigemptyset(&hangUp.sa_mask);
  hangUp.sa_flags = 0;  // no SA_RESTART: a blocked read comes back and the flag is seen
  ::sigaction(SIGHUP, &hangUp, nullptr);
  ::sigaction(SIGTERM, &hangUp, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void restoreHangUpSignals() {
  if (!g_saved.installed) return;
  ::sigaction(SIGHUP, &g_saved.hangUp, nullptr);
  ::sigaction(SIGTERM, &g_saved.terminate, nullptr);
  ::sigaction(SIGPIPE, &g_saved.pipe, nullptr);
  g_saved.installed = false;
}

void stopSelf() { std::raise(SIGSTOP); }

void killSelf() { std::raise(SIGKILL); }

}  // namespace platform
