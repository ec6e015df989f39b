// Directory search with opendir and readdir.
#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace platform {

std::vector<std::string> findMatchingFiles(const std::string& dir, std::string_view pattern) {
  std::vector<std::string> names;
  std::string prefix = dir;
  if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* entry = ::readdir(d)) {
    if (!matchesDosWildcard(pattern, entry->d_name)) continue;
    struct stat st {};
    if (::stat((prefix + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(entry->d_name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
