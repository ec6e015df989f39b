// rename, link and fstat for the files that are handed from one process to another by name.
#include "platform/file_moves.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool stillNamedBy(int fd, const std::string& path) {
  struct stat open {}, named {};
  if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool moveFileNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a second name that cannot exist twice, then the old name
  // goes. In between both names show the same file, which readers of either name can bear.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool replaceByRename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

int createUniqueFile(std::string& nameTemplate) {
  const int fd = ::mkstemp(nameTemplate.data());
  if (fd < 0) return -1;
  // mkstemp makes the file 0600; others of the BBS's users read it as they read any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
}

long descriptorSize(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

bool truncateDescriptor(int fd, long size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

}  // namespace platform
