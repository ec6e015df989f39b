// poll, read, write and send on the caller's descriptor.
#include "platform/channel.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
constexpr int kDrainWaitMs = 30000;
}

long readWithTimeout(int fd, unsigned char* buffer, std::size_t size, int timeoutMs) {
  pollfd waitFor{fd, POLLIN, 0};
  int ready = ::poll(&waitFor, 1, timeoutMs < 0 ? -1 : timeoutMs);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return 0;
  if (ready < 0) return kChannelHangUp;
  ssize_t got = ::read(fd, buffer, size);
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  if (got <= 0) return kChannelHangUp;
  return static_cast<long>(got);
}

bool inputWaiting(int fd) {
  pollfd waitFor{fd, POLLIN, 0};
  return ::poll(&waitFor, 1, 0) > 0;
}

bool writeAll(int fd, std::string_view bytes, bool socket) {
  while (!bytes.empty()) {
    ssize_t sent = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                          : ::write(fd, bytes.data(), bytes.size());
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waitFor{fd, POLLOUT, 0};
      if (::poll(&waitFor, 1, kDrainWaitMs) > 0) continue;
    }
    return false;
  }
  return true;
}

const bool kNonSocketDropHandleMeansStdio = true;

bool isSocket(int fd) {
  struct stat st{};
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

void sendWritesAtOnce(int fd) {
  // Fails on a Unix socket or a pipe, which have nothing to hold back: that is left alone.
  int on = 1;
  static_cast<void>(::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on));
}

}  // namespace platform
