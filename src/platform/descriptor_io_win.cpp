// _lseek, _write, _close, _fdopen and the file size on Windows data-file descriptors.
#include "platform/descriptor_io.h"

#include <windows.h>
#include <io.h>

#include <cerrno>
#include <string>

#include "platform/handles_win.h"

namespace platform {

bool writeAt(int fd, long offset, const void* data, std::size_t size) {
  if (::_lseek(fd, offset, SEEK_SET) < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const int written = ::_write(fd, bytes, static_cast<unsigned>(size));
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool readAt(int fd, long offset, void* data, std::size_t size) {
  if (::_lseek(fd, offset, SEEK_SET) < 0) return false;
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const int got = ::_read(fd, bytes, static_cast<unsigned>(size));
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void closeDescriptor(int fd) { ::_close(fd); }

std::FILE* streamOnDescriptor(int fd, const char* mode) {
  // Never the runtime's text mode: it would turn LF into CR LF and stop reading at ^Z.
  std::string binary;
  for (const char* c = mode; *c; ++c)
    if (*c != 't' && *c != 'b') binary.push_back(*c);
  binary.push_back('b');
  return ::_fdopen(fd, binary.c_str());
}

long streamFileSize(std::FILE* stream) {
  LARGE_INTEGER size{};
  HANDLE handle = static_cast<HANDLE>(win::handleOf(::_fileno(stream)));
  if (!handle || !::GetFileSizeEx(handle, &size)) return -1;
  return static_cast<long>(size.QuadPart);
}

}  // namespace platform
