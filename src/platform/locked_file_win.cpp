// Open plus sharing mode: the Windows side of the door's sharing modes, the native share flags.
//
// Windows checks sharing at the open itself: deny all opens with no sharing, deny write shares
// reading only, deny none shares everything. A sharing violation is the busy case that the
// retry loops count. Deleting and renaming stay shared under every mode, as a POSIX lock never
// kept a file from being renamed (the holder of deny all renames the file it holds). The descriptor returned is a C runtime one
// over the handle, so the POSIX-shaped callers (lseek, write, fdopen, close) work on it.
#include "platform/locked_file.h"

#include <windows.h>
#include <io.h>

#include <cerrno>
#include <fcntl.h>
#include <utility>

#include "platform/handles_win.h"

namespace platform {
namespace {

OpenFaultHook g_faultHook;

LockedOpen failure(FileStep step, int error) {
  LockedOpen result;
  result.status = classifyFileError(step, error);
  result.error = error;
  return result;
}

DWORD shareFlags(ShareMode mode) {
  switch (mode) {
    case ShareMode::DenyAll: return FILE_SHARE_DELETE;
    case ShareMode::DenyWrite: return FILE_SHARE_READ | FILE_SHARE_DELETE;
    case ShareMode::DenyNone: break;
  }
  return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}

}  // namespace

OpenStatus classifyFileError(FileStep step, int error) {
  // The same sorting as on POSIX: a sharing violation at CreateFile is reported as the lock
  // step's EACCES (the open is the lock here), a denied access as the open's EPERM or EACCES.
  if (step == FileStep::Lock && (error == EACCES || error == EAGAIN || error == EWOULDBLOCK)) return OpenStatus::Busy;
  return OpenStatus::Failed;
}

void setOpenFaultHook(OpenFaultHook hook) { g_faultHook = std::move(hook); }

LockedOpen openLocked(const std::string& path, int flags, ShareMode mode) {
  if (g_faultHook) {
    OpenStatus injected = g_faultHook(path);
    if (injected == OpenStatus::Busy) return failure(FileStep::Lock, EAGAIN);
    if (injected == OpenStatus::Failed) return failure(FileStep::Open, EIO);
  }

  const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
  DWORD desired = access == O_RDWR ? GENERIC_READ | GENERIC_WRITE
                  : access == O_WRONLY ? GENERIC_WRITE : GENERIC_READ;
  DWORD creation = OPEN_EXISTING;
  if (flags & O_CREAT) creation = (flags & O_EXCL) ? CREATE_NEW : OPEN_ALWAYS;

  const std::wstring native = win::widePath(path);
  HANDLE handle = ::CreateFileW(native.c_str(), desired, shareFlags(mode), nullptr, creation,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // ERROR_ACCESS_DENIED is a permission or read-only file, not a conflict.
    const DWORD code = ::GetLastError();
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return failure(FileStep::Lock, EACCES);
    // A file another node has deleted while it still holds it is busy too: the name is free
    // again once that node lets go.
    if (win::lastErrorIsDeletePending()) return failure(FileStep::Lock, EACCES);
    return failure(FileStep::Open, win::errnoOfLastError() == EACCES ? EIO : win::errnoOfLastError());
  }
  // Truncation only now that the sharing is ours.
  if ((flags & O_TRUNC) && !::SetEndOfFile(handle)) {
    const int error = win::errnoOfLastError();
    ::CloseHandle(handle);
    return failure(FileStep::Open, error);
  }

  int crtFlags = _O_BINARY | _O_NOINHERIT;
  if (access == O_RDONLY) crtFlags |= _O_RDONLY;
  if (flags & O_APPEND) crtFlags |= _O_APPEND;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), crtFlags);
  if (fd < 0) {
    ::CloseHandle(handle);
    return failure(FileStep::Open, EMFILE);
  }
  LockedOpen result;
  result.fd = fd;
  result.status = OpenStatus::Opened;
  return result;
}

int createHeldFile(const std::string& path, const void* bytes, std::size_t size) {
  // The writing handle shares writing only so that the holding one, a reader's, can open beside
  // it; neither shares deleting, so from the create on no other process can remove the file.
  const std::wstring native = win::widePath(path);
  const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE writer = ::CreateFileW(native.c_str(), GENERIC_WRITE, sharing, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (writer == INVALID_HANDLE_VALUE) return -1;
  HANDLE holder = ::CreateFileW(native.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  const bool wrote = holder != INVALID_HANDLE_VALUE &&
                     ::WriteFile(writer, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
  ::CloseHandle(writer);
  const int fd = wrote ? ::_open_osfhandle(reinterpret_cast<intptr_t>(holder), _O_RDONLY | _O_BINARY | _O_NOINHERIT) : -1;
  if (fd < 0) {
    if (holder != INVALID_HANDLE_VALUE) ::CloseHandle(holder);
    ::DeleteFileW(native.c_str());
  }
  return fd;
}

bool removeUnheldFile(const std::string& path) { return ::DeleteFileW(win::widePath(path).c_str()) != 0; }

}  // namespace platform
