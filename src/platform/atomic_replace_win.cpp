// Write-to-temporary-then-rename replacement of a whole file, on Windows.
//
// The temporary file is written and flushed through its handle, then moved over the old one
// with MoveFileEx (replacing, written through). A reader that has the old file open with
// delete sharing (every shared open of the door) keeps reading the old file.
#include "platform/atomic_replace.h"

#include <windows.h>
#include <io.h>

#include <cerrno>

#include "platform/file_moves.h"
#include "platform/handles_win.h"

namespace platform {
namespace {

std::optional<std::size_t> g_writeLimit;

bool writeAll(HANDLE handle, const std::string& data) {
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
    DWORD written = 0;
    if (!::WriteFile(handle, data.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
      errno = win::errnoOfLastError();
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, const std::string& data, int* error) {
  std::string temp = path + ".tmpXXXXXX";
  const int fd = createUniqueFile(temp);
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  HANDLE handle = static_cast<HANDLE>(win::handleOf(fd));
  bool written = writeAll(handle, data);
  if (written && !::FlushFileBuffers(handle)) {
    errno = win::errnoOfLastError();
    written = false;
  }
  int failure = written ? 0 : errno;
  ::_close(fd);
  if (written && !replaceByRename(temp, path)) {
    written = false;
    failure = errno;
  }
  if (!written) {
    ::DeleteFileW(win::widePath(temp).c_str());
    if (error) *error = failure;
    return false;
  }
  return true;
}

void setReplaceWriteLimit(std::optional<std::size_t> bytes) { g_writeLimit = bytes; }

}  // namespace platform
