// The door directory, name forming and lookup of existing files on Windows.
//
// Both separators are taken; names are formed with '\'. A drive letter or a UNC name in the
// door directory is the sysop's own choice and passes; names from outside are checked by their
// readers (isPlainFileName) before they come here. The file system ignores case itself, and
// findFileNoCase asks it for the entry's real name, never treating '*' or '?' as wildcards.
#include "platform/paths.h"

#include <windows.h>

#include "platform/handles_win.h"

namespace platform {
namespace {
std::string g_doorDir;

bool isSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

const char kPathSeparator = '\\';

void setDoorDir(std::string dir) {
  dir = win::nativePath(std::move(dir));
  // "C:" alone means the drive's current directory, not its root: it keeps no separator.
  const bool bareDrive = dir.size() == 2 && dir[1] == ':';
  if (!dir.empty() && !isSeparator(dir.back()) && !bareDrive) dir.push_back('\\');
  g_doorDir = std::move(dir);
}

const std::string& doorDir() { return g_doorDir; }

std::string doorPath(std::string_view name) {
  std::string path = g_doorDir;
  for (char c : name) path.push_back(c == '/' ? '\\' : c);
  return path;
}

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\:"); }

bool fileExists(const std::string& path) {
  const std::size_t separator = lastSeparator(path);
  if (isDeviceName(separator == std::string::npos ? std::string_view(path) : std::string_view(path).substr(separator + 1)))
    return false;
  return ::GetFileAttributesW(win::widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool directoryExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(win::widePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeDirectory(const std::string& path) { return ::CreateDirectoryW(win::widePath(path).c_str(), nullptr); }

bool removeFile(const std::string& path) { return ::DeleteFileW(win::widePath(path).c_str()); }

long long regularFileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(win::widePath(path).c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool isPlainFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(win::widePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT));
}

std::string libraryFileName(const std::string& path) { return win::longPathUtf8(path); }

std::string absolutePath(const std::string& path) {
  const std::wstring full = win::fullPath(win::wideText(win::nativePath(path)));
  return full.empty() ? path : win::utf8Text(full);
}

std::string findFileNoCase(const std::string& dir, std::string_view name) {
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos || isDeviceName(name)) return "";
  std::string prefix = win::nativePath(dir);
  if (!prefix.empty() && !isSeparator(prefix.back()) && !(prefix.size() == 2 && prefix[1] == ':')) prefix.push_back('\\');
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(win::widePath(prefix + std::string(name)).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return "";
  ::FindClose(search);
  return prefix + win::utf8Text(found.cFileName);
}

}  // namespace platform
