// The current terminal, the carrier flag, and the in-memory terminal of the tests.
#include "doorkit/terminal/terminal.h"

#include "platform/hangup_signals.h"

namespace od::kit {
namespace {
std::unique_ptr<Terminal> g_terminal;
// Written by signal handlers too, so it is a plain lock-free flag.
platform::SignalFlag g_carrierLost = 0;
}  // namespace

Terminal* currentTerminal() { return g_terminal.get(); }

void setTerminal(std::unique_ptr<Terminal> terminal) {
  g_terminal = std::move(terminal);
  g_carrierLost = 0;
}

void sendBytes(std::string_view bytes) {
  if (bytes.empty() || g_carrierLost || !g_terminal) return;
  if (!g_terminal->write(bytes)) g_carrierLost = 1;
}

bool carrierLost() { return g_carrierLost != 0; }
void noteCarrierLost() { g_carrierLost = 1; }

int VirtualTerminal::readByte(int timeoutMs) {
  // A look without waiting finds no key yet; a wait on an empty script is the caller hanging up.
  if (input_.empty()) return hangUpWhenEmpty_ && timeoutMs != 0 ? kReadHangUp : kReadTimeout;
  unsigned char byte = static_cast<unsigned char>(input_.front());
  input_.pop_front();
  if (onKey_) onKey_(static_cast<char>(byte));
  return byte;
}

bool VirtualTerminal::write(std::string_view bytes) {
  output_.append(bytes);
  return true;
}

}  // namespace od::kit
