// The console's control events on Windows: closing the window, logging off and shutting down
// mean the door must go, as do Ctrl-C and Ctrl-Break where the console still turns them into
// events (raw mode reads Ctrl-C as a key). There is no SIGPIPE: a write to a closed socket
// fails, and the writer takes that as the hang-up.
//
// The handler runs on a thread of its own: it sets the flag, wakes every wait for input, and
// for the events after which Windows ends the process gives the main flow a moment to save.
#include "platform/hangup_signals.h"

#include <windows.h>

#include "platform/handles_win.h"

namespace platform {
namespace {

void (*volatile g_onSignal)() = nullptr;
bool g_installed = false;
constexpr DWORD kGraceMs = 4000;

BOOL WINAPI onControlEvent(DWORD event) {
  if (g_onSignal) g_onSignal();
  ::SetEvent(static_cast<HANDLE>(win::hangUpEvent()));
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) ::Sleep(kGraceMs);
  return TRUE;
}

}  // namespace

void installHangUpSignals(void (*onSignal)()) {
  g_onSignal = onSignal;
  if (!g_installed) g_installed = ::SetConsoleCtrlHandler(onControlEvent, TRUE);
}

void restoreHangUpSignals() {
  if (!g_installed) return;
  ::SetConsoleCtrlHandler(onControlEvent, FALSE);
  g_installed = false;
}

void stopSelf() { ::SuspendThread(::GetCurrentThread()); }

// The exit code a POSIX shell reports for a process ended by SIGKILL.
void killSelf() { ::TerminateProcess(::GetCurrentProcess(), 137); }

}  // namespace platform
