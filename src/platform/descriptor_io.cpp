// lseek, write, close, fdopen and fstat on data-file descriptors.
#include "platform/descriptor_io.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool writeAt(int fd, long offset, const void* data, std::size_t size) {
  if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool readAt(int fd, long offset, void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    offset += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void closeDescriptor(int fd) { ::close(fd); }

std::FILE* streamOnDescriptor(int fd, const char* mode) { return ::fdopen(fd, mode); }

long streamFileSize(std::FILE* stream) {
  struct stat st {};
  if (::fstat(::fileno(stream), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

}  // namespace platform
