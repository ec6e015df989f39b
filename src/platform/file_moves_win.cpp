// MoveFileEx and file identities for the files handed from one process to another by name.
#include "platform/file_moves.h"

#include <windows.h>
#include <io.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include "platform/handles_win.h"

namespace platform {
namespace {

bool identityOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return handle && handle != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(handle, &info);
}

}  // namespace

bool stillNamedBy(int fd, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION open{}, named{};
  if (!identityOf(static_cast<HANDLE>(win::handleOf(fd)), open)) return false;
  // No access asked for: this look at the name conflicts with no one's sharing.
  HANDLE handle = ::CreateFileW(win::widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool ok = identityOf(handle, named);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return ok && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}

bool moveFileNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails when to exists.
  return ::MoveFileExW(win::widePath(from).c_str(), win::widePath(to).c_str(), 0);
}

bool replaceByRename(const std::string& from, const std::string& to) {
  const std::wstring target = win::widePath(to);
  if (::MoveFileExW(win::widePath(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  errno = win::replaceRefusedWhileHeld(target) ? EBUSY : win::errnoOfLastError();
  return false;
}

int createUniqueFile(std::string& nameTemplate) {
  static std::atomic<unsigned> counter{0};
  const std::size_t at = nameTemplate.rfind("XXXXXX");
  if (at == std::string::npos) {
    errno = EINVAL;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    char unique[7];
    const unsigned value = (::GetCurrentProcessId() * 7919u + ::GetTickCount() + counter++) % 2176782336u;
    unsigned rest = value;
    for (int i = 5; i >= 0; --i) {
      unique[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
      rest /= 36;
    }
    nameTemplate.replace(at, 6, unique, 6);
    HANDLE handle = ::CreateFileW(win::widePath(nameTemplate).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      errno = win::errnoOfLastError();
      return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_NOINHERIT);
    if (fd < 0) ::CloseHandle(handle);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

long descriptorSize(int fd) {
  LARGE_INTEGER size{};
  HANDLE handle = static_cast<HANDLE>(win::handleOf(fd));
  if (!handle || !::GetFileSizeEx(handle, &size)) return -1;
  return static_cast<long>(size.QuadPart);
}

bool truncateDescriptor(int fd, long size) { return ::_chsize_s(fd, size) == 0; }

FileMark::~FileMark() { clear(); }

namespace {
unsigned long long indexOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}
}  // namespace

bool FileMark::mark(int fd, const std::string& /*path*/) {
  clear();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!identityOf(static_cast<HANDLE>(win::handleOf(fd)), info)) return false;
  volume_ = info.dwVolumeSerialNumber;
  index_ = indexOf(info);
  marked_ = true;
  return true;
}

bool FileMark::isOpenOn(int fd) const {
  BY_HANDLE_FILE_INFORMATION info{};
  return marked_ && identityOf(static_cast<HANDLE>(win::handleOf(fd)), info) && info.dwVolumeSerialNumber == volume_ &&
         indexOf(info) == index_;
}

void FileMark::clear() { marked_ = false; }

bool heldFilesCanBeReplaced() { return false; }

}  // namespace platform
