// The caller's inherited telnet socket.
#include <sys/socket.h>
#include <sys/stat.h>

#include "doorkit/backends.h"
#include "doorkit/fd_terminal.h"

namespace od::kit {

std::unique_ptr<Terminal> backend_socket(int fd) {
  FdOptions options;
  options.telnet = true;
  options.socket = true;
  return std::make_unique<FdTerminal>(fd, fd, options);
}

bool isSocket(int fd) {
  struct stat st{};
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace od::kit
