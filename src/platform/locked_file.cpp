// Open plus sharing lock: the POSIX side of the door's sharing modes.
#include "platform/locked_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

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

}  // namespace platform
