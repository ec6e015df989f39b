// Owner-only files on POSIX: mode 0600 from the moment the file exists.
#include "platform/owner_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_moves.h"

namespace platform {

bool createOwnerOnlyFile(const std::string& path, const std::string& data) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // made 0600
  if (fd < 0) return false;
  bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  for (std::size_t at = 0; written && at < data.size();) {
    const ssize_t n = ::write(fd, data.data() + at, data.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    else at += static_cast<std::size_t>(n);
  }
  written = written && ::fsync(fd) == 0;
  if (::close(fd) != 0) written = false;
  // Never a replacing rename: a file another run has just made keeps its name.
  written = written && moveFileNoReplace(temp, path);
  if (!written) ::unlink(temp.c_str());
  return written;
}

bool restrictToOwner(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0) return true;
  return ::chmod(path.c_str(), st.st_mode & S_IRWXU) == 0;
}

}  // namespace platform
