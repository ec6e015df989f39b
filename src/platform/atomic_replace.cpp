// Write-to-temporary-then-rename replacement of a whole file.
#include "platform/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

std::optional<std::size_t> g_writeLimit;

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a newly created file would get: 0666 less the umask (which can only be read by
// setting it, so it is put straight back).
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes all of data; false with errno set when the disk (or the test's limit) refuses.
bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    std::size_t chunk = data.size() - done;
    if (g_writeLimit) {
      if (done >= *g_writeLimit) {
        errno = ENOSPC;
        return false;
      }
      if (chunk > *g_writeLimit - done) chunk = *g_writeLimit - done;
    }
    ssize_t n = ::write(fd, data.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only lasting once the directory entry is on the disk too. A file system that
// cannot sync a directory still has the file renamed, so a failure here is not reported.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool replaceFileAtomically(const std::string& path, const std::string& data, int* error) {
  std::vector<char> temp(path.begin(), path.end());
  for (char c : std::string(".tmpXXXXXX")) temp.push_back(c);
  temp.push_back('\0');

  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  struct stat old{};
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
    // Only a privileged run may give the file away; for everyone else it stays theirs.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
  } else {
    ::fchmod(fd, newFileMode());
  }

  bool written = writeAll(fd, data) && ::fsync(fd) == 0;
  int failure = written ? 0 : errno;
  if (::close(fd) != 0 && written) {
    written = false;
    failure = errno;
  }
  if (written && ::rename(temp.data(), path.c_str()) != 0) {
    written = false;
    failure = errno;
  }
  if (!written) {
    ::unlink(temp.data());
    if (error) *error = failure;
    return false;
  }
  syncDirectory(directoryOf(path));
  return true;
}

void setReplaceWriteLimit(std::optional<std::size_t> bytes) { g_writeLimit = bytes; }

}  // namespace platform
