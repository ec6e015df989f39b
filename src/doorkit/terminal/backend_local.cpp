// The sysop's own console.
#include "doorkit/terminal/backends.h"
#include "doorkit/terminal/fd_terminal.h"
#include "platform/tty.h"

namespace od::kit {

std::unique_ptr<Terminal> backend_local(int inFd, int outFd) {
  FdOptions options;
  // Without a tty nobody can type: a wait for a key must not hang a batch run started by an
  // event, so reading reports a hang-up at once.
  options.input = platform::isTerminal(inFd);
  options.plainOutput = !platform::isTerminal(outFd);
  // Output is only the sysop's view: a cron job whose output goes nowhere must still do its work.
  // A sysop who closes the terminal is noticed by the hang-up signal and the end of the input.
  options.outputMayFail = true;
  return std::make_unique<FdTerminal>(inFd, outFd, options);
}

}  // namespace od::kit
