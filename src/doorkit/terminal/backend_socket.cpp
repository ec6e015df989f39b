// The caller's inherited telnet socket.
#include "doorkit/terminal/backends.h"
#include "doorkit/terminal/fd_terminal.h"
#include "platform/channel.h"

namespace od::kit {

std::unique_ptr<Terminal> backend_socket(int fd) {
  // The door's replies are written as they are ready (the probe's wipe, then the first screen
  // right after it): each has to leave at once, not wait for the last one's acknowledgement.
  platform::sendWritesAtOnce(fd);
  FdOptions options;
  options.telnet = true;
  options.socket = true;
  return std::make_unique<FdTerminal>(fd, fd, options);
}

bool isSocket(int fd) { return platform::isSocket(fd); }

}  // namespace od::kit
