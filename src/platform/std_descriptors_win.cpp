// Filling closed standard descriptors with NUL on Windows, and making them binary.
//
// A door started by a BBS service may have no console and no standard handles at all.
#include "platform/std_descriptors.h"

#include <fcntl.h>
#include <io.h>

#include "platform/handles_win.h"

namespace platform {

void ensureStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!win::handleOf(fd)) {
      const int opened = ::_open("NUL", (fd == 0 ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
      if (opened >= 0 && opened != fd) {
        ::_dup2(opened, fd);
        ::_close(opened);
      }
    }
    // The caller's bytes go out as they are, CR LF from the door itself.
    ::_setmode(fd, _O_BINARY);
  }
}

}  // namespace platform
