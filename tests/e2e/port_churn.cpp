#include "e2e/port_churn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "e2e/listen_ports.h"

namespace {

// The child's whole life: system calls only, nothing that allocates, since the parent may have
// threads whose locks a forked child would inherit.
[[noreturn]] void churn(int listener, int port, int perSecond) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<unsigned short>(port));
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
  int port = 0;
  const int listener = listenOnLoopback(64, port);
  if (listener < 0) return;
  pid_ = ::fork();
  if (pid_ == 0) churn(listener, port, perSecond);
  ::close(listener);
}

PortChurn::~PortChurn() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}
