#include "e2e/port_churn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// The child's whole life: system calls only, nothing that allocates, since the parent may have
// threads whose locks a forked child would inherit.
[[noreturn]] void churn(int perSecond) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    ::_exit(1);
  const timespec pause{0, 1000000000L / (perSecond > 0 ? perSecond : 1)};
  for (;;) {
    if (::getppid() == 1) ::_exit(0);  // the test is gone
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s >= 0) {
      if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const int accepted = ::accept(listener, nullptr, nullptr);
        if (accepted >= 0) ::close(accepted);
      }
      ::close(s);
    }
    ::nanosleep(&pause, nullptr);
  }
}

}  // namespace

PortChurn::PortChurn(int perSecond) {
  pid_ = ::fork();
  if (pid_ == 0) churn(perSecond);
}

PortChurn::~PortChurn() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}
