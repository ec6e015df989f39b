// Another program on the machine that keeps making outgoing loopback connections, as a busy
// BBS machine has (its mailer polling, its web server's clients): each connection takes a local
// port from the kernel's ephemeral range. Tests that start servers run beside it to show that
// the ports they listen on are not taken from under them.
#pragma once

#include <sys/types.h>

class PortChurn {
 public:
  // About perSecond connections a second, made and closed by a child process until destroyed.
  explicit PortChurn(int perSecond = 200);
  PortChurn(const PortChurn&) = delete;
  PortChurn& operator=(const PortChurn&) = delete;
  ~PortChurn();

  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};
