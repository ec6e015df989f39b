// Descriptor handles, error codes and native names for the Windows files of the platform.
#include "platform/handles_win.h"

#include <windows.h>
#include <io.h>

#include <cerrno>
#include <fcntl.h>

// Every stream and descriptor the C runtime opens is binary unless it asks for text: the
// door's files are byte for byte the same as the Linux build's, CR LF written by the door
// itself. (The runtime's start-up code reads this before main.)
extern "C" {
int _CRT_fmode = _O_BINARY;
}

namespace platform::win {

void* handleOf(int fd) {
  const intptr_t handle = ::_get_osfhandle(fd);
  if (handle == -1 || handle == -2) return nullptr;
  return reinterpret_cast<void*>(handle);
}

int errnoOfLastError() {
  switch (::GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED: return EPERM;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
  }
}

std::string nativePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

void* hangUpEvent() {
  // Manual reset: once the door must go, every later wait ends at once too.
  static HANDLE event = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return event;
}

}  // namespace platform::win
