// Open plus sharing lock: the POSIX side of the door's sharing modes.
#include "platform/locked_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/descriptor_io.h"

namespace platform {
namespace {

OpenFaultHook g_faultHook;

// F_OFD_SETLK over the whole file without waiting; flock where the file system does not offer
// open-file-description locks (both belong to the open file description, so close releases
// either). Returns 0 or the errno of the failed request.
int lockWholeFile(int fd, short type) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;  // to the end of the file, however far it grows
  if (::fcntl(fd, F_OFD_SETLK, &request) == 0) return 0;
  if (errno != EINVAL) return errno;
  if (::flock(fd, (type == F_WRLCK ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return 0;
  return errno;
}

LockedOpen failure(FileStep step, int error) {
  LockedOpen result;
  result.status = classifyFileError(step, error);
  result.error = error;
  return result;
}

}  // namespace

OpenStatus classifyFileError(FileStep step, int error) {
  if (step == FileStep::Lock && (error == EAGAIN || error == EACCES || error == EWOULDBLOCK)) {
    return OpenStatus::Busy;
  }
  return OpenStatus::Failed;
}

void setOpenFaultHook(OpenFaultHook hook) { g_faultHook = std::move(hook); }

LockedOpen openLocked(const std::string& path, int flags, ShareMode mode) {
  if (g_faultHook) {
    OpenStatus injected = g_faultHook(path);
    if (injected == OpenStatus::Busy) return failure(FileStep::Lock, EAGAIN);
    if (injected == OpenStatus::Failed) return failure(FileStep::Open, EIO);
  }

  // Truncation waits until the lock is ours (see the header).
  const bool truncate = (flags & O_TRUNC) != 0;
  const int asked = (flags & ~O_TRUNC) | O_CLOEXEC;
  const int access = asked & O_ACCMODE;

  // Widen the access when the lock needs what the caller did not ask for.
  const bool widen = (mode == ShareMode::DenyAll && access == O_RDONLY) ||
                     (mode == ShareMode::DenyWrite && access == O_WRONLY);
  int fd = -1;
  int fdAccess = access;
  if (widen) {
    fd = ::open(path.c_str(), (asked & ~O_ACCMODE) | O_RDWR, 0666);
    if (fd >= 0) fdAccess = O_RDWR;
    else if (errno != EACCES && errno != EROFS) return failure(FileStep::Open, errno);
  }
  if (fd < 0) {
    fd = ::open(path.c_str(), asked, 0666);
    if (fd < 0) return failure(FileStep::Open, errno);
  }

  if (mode != ShareMode::DenyNone) {
    short type = mode == ShareMode::DenyAll ? F_WRLCK : F_RDLCK;
    if (type == F_WRLCK && fdAccess == O_RDONLY) type = F_RDLCK;
    if (type == F_RDLCK && fdAccess == O_WRONLY) type = F_WRLCK;
    if (int error = lockWholeFile(fd, type)) {
      ::close(fd);
      return failure(FileStep::Lock, error);
    }
  }

  if (truncate && ::ftruncate(fd, 0) != 0) {
    int error = errno;
    ::close(fd);
    return failure(FileStep::Open, error);
  }

  LockedOpen result;
  result.fd = fd;
  result.status = OpenStatus::Opened;
  return result;
}

int createHeldFile(const std::string& path, const void* bytes, std::size_t size) {
  // A name of this process's own beside path: no other live process writes it, and the rename
  // keeps the file (and so its lock) whole.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (lockWholeFile(fd, F_RDLCK) != 0 || !writeAt(fd, 0, bytes, size) || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    ::close(fd);
    return -1;
  }
  return fd;
}

bool removeUnheldFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  if (lockWholeFile(fd, F_WRLCK) == 0) {
    // Only the file this lock is on: one put in its place meanwhile belongs to a live holder.
    struct stat locked {}, named {};
    removed = ::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
              locked.st_ino == named.st_ino && ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

}  // namespace platform
