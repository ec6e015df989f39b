// Owner-only files on Windows: created exclusively; who may read them is what the door folder's
// access list gives its new files, which the sysop sets on the folder.
#include "platform/owner_only_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>

namespace platform {

bool createOwnerOnlyFile(const std::string& path, const std::string& data) {
  const int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  const bool written = ::_write(fd, data.data(), static_cast<unsigned>(data.size())) == static_cast<int>(data.size());
  if (::_close(fd) != 0 || !written) {
    ::_unlink(path.c_str());
    return false;
  }
  return true;
}

bool restrictToOwner(const std::string&) { return true; }

}  // namespace platform
