// The door directory, name forming, and case-insensitive lookup of existing files.
#include "platform/paths.h"

#include <dirent.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
std::string g_doorDir;
}

const char kPathSeparator = '/';

void setDoorDir(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  g_doorDir = std::move(dir);
}

const std::string& doorDir() { return g_doorDir; }

std::string doorPath(std::string_view name) {
  std::string path = g_doorDir;
  for (char c : name) path.push_back(c == '\\' ? '/' : c);
  return path;
}

std::size_t lastSeparator(std::string_view path) { return path.find_last_of('/'); }

bool fileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

bool directoryExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

long long regularFileSize(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

bool isPlainFile(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string libraryFileName(const std::string& path) { return path; }

std::string absolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.lexically_normal().string();
}

std::string findFileNoCase(const std::string& dir, std::string_view name) {
  std::string prefix = dir;
  if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
  std::string exact = prefix + std::string(name);
  if (fileExists(exact)) return exact;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  std::string wanted(name);
  while (dirent* entry = ::readdir(d)) {
    if (::strcasecmp(entry->d_name, wanted.c_str()) == 0) {
      found = prefix + entry->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace platform
