// The caller on standard input and output.
#include "doorkit/terminal/backends.h"
#include "doorkit/terminal/fd_terminal.h"

namespace od::kit {

std::unique_ptr<Terminal> backend_stdio(int inFd, int outFd) {
  // A BBS that does telnet itself hands over a clean channel: 0xFF is data there.
  return std::make_unique<FdTerminal>(inFd, outFd, FdOptions{});
}

}  // namespace od::kit
