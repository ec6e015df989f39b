// Ports for the tests' own servers to listen on, chosen so that nothing else on the machine takes
// them between the choice and the server's bind.
//
// Binding port 0 hands out a port from the kernel's ephemeral range, the range every outgoing
// connection also takes its local port from: any program that connects somewhere in the
// meantime may get it first. So the ports come from outside that range (read from the system),
// each is checked by binding it, and each is claimed with a lock file for as long as the object
// lives, so that two tests running side by side never choose the same one.
#pragma once

#include <vector>

class ListenPorts {
 public:
  // count ports on 127.0.0.1; empty when the machine has no room for them.
  static ListenPorts take(int count);
  ListenPorts() = default;
  ListenPorts(ListenPorts&& other) noexcept;
  ListenPorts& operator=(ListenPorts&& other) noexcept;
  ListenPorts(const ListenPorts&) = delete;
  ListenPorts& operator=(const ListenPorts&) = delete;
  ~ListenPorts();

  const std::vector<int>& ports() const { return ports_; }

 private:
  void release();
  std::vector<int> ports_;
  std::vector<int> claims_;  // the lock files' descriptors, one per port
};

// A socket listening on 127.0.0.1 at a port the kernel chooses, and that port; -1 when it cannot be
// made. Safe for a server this process accepts on itself: the port is held from the bind on.
int listenOnLoopback(int backlog, int& port);

// The kernel's range for the local ports of outgoing connections, as [first, last].
struct PortRange {
  int first = 32768;
  int last = 60999;
};
PortRange ephemeralPortRange();
