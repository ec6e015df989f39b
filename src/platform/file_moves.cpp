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

FileMark::~FileMark() { clear(); }

bool FileMark::mark(int fd, const std::string& path) {
  clear();
  struct stat open {}, pinned {};
  // A descriptor of its own, not a copy of fd: a copy would share fd's lock and keep it.
  const int pin = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (pin < 0) return false;
  if (::fstat(fd, &open) != 0 || ::fstat(pin, &pinned) != 0 || open.st_dev != pinned.st_dev ||
      open.st_ino != pinned.st_ino) {
    ::close(pin);
    return false;
  }
  pin_ = pin;
  volume_ = static_cast<unsigned long long>(pinned.st_dev);
  index_ = static_cast<unsigned long long>(pinned.st_ino);
  marked_ = true;
  return true;
}

bool FileMark::isOpenOn(int fd) const {
  struct stat open {};
  return marked_ && ::fstat(fd, &open) == 0 && static_cast<unsigned long long>(open.st_dev) == volume_ &&
         static_cast<unsigned long long>(open.st_ino) == index_;
}

void FileMark::clear() {
  if (pin_ >= 0) ::close(pin_);
  pin_ = -1;
  marked_ = false;
}

bool heldFilesCanBeReplaced() { return true; }

}  // namespace platform
