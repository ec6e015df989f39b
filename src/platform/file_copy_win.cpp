// File copy through handles on Windows.
#include "platform/file_copy.h"

#include <windows.h>

#include <vector>

#include "platform/handles_win.h"

namespace platform {

CopyResult copyFile(const std::string& from, const std::string& to, bool exclusive) {
  HANDLE in = ::CreateFileW(win::widePath(from).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return CopyResult::SourceFailed;
  const std::wstring target = win::widePath(to);
  HANDLE out = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             exclusive ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    ::CloseHandle(in);
    return exclusive && code == ERROR_FILE_EXISTS ? CopyResult::DestinationExists : CopyResult::DestinationFailed;
  }
  std::vector<char> buffer(64 * 1024);
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    for (DWORD done = 0; done < got;) {
      DWORD written = 0;
      if (!::WriteFile(out, buffer.data() + done, got - done, &written, nullptr) || written == 0) {
        ok = false;
        break;
      }
      done += written;
    }
    if (!ok) break;
  }
  ::CloseHandle(in);
  if (!::CloseHandle(out)) ok = false;
  if (!ok) {
    ::DeleteFileW(target.c_str());
    return CopyResult::WriteFailed;
  }
  return CopyResult::Copied;
}

}  // namespace platform
