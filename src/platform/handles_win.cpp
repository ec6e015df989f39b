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

bool lastErrorIsDeletePending() {
  constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);
  using LastStatus = LONG(WINAPI*)();
  static const auto lastStatus = reinterpret_cast<LastStatus>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetLastNtStatus")));
  return ::GetLastError() == ERROR_ACCESS_DENIED && lastStatus && lastStatus() == kStatusDeletePending;
}

bool replaceRefusedWhileHeld(const std::wstring& target) {
  const DWORD code = ::GetLastError();
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return true;
  if (code != ERROR_ACCESS_DENIED) return false;
  if (lastErrorIsDeletePending()) return true;
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastErrorIsDeletePending();
  return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE));
}

std::string nativePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::wstring wideText(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  UINT codePage = CP_UTF8;
  int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) {
    codePage = CP_ACP;
    length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(codePage, codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string utf8Text(const wchar_t* text) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.pop_back();  // the terminating NUL
  return bytes;
}

std::string utf8Text(const std::wstring& text) { return utf8Text(text.c_str()); }

std::wstring fullPath(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

std::wstring widePath(const std::string& path) {
  constexpr std::size_t kShortLimit = 248;
  std::wstring wide = wideText(nativePath(path));
  if (wide.size() < kShortLimit || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  // \\?\ names are taken literally: "." and ".." and relative names are resolved first.
  const std::wstring full = fullPath(wide);
  if (full.rfind(L"\\\\.\\", 0) == 0) return wide;  // a device's name
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  return wide;
}

std::string longPathUtf8(const std::string& path) { return utf8Text(widePath(path)); }

void* hangUpEvent() {
  // Manual reset: once the door must go, every later wait ends at once too.
  static HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

}  // namespace platform::win
