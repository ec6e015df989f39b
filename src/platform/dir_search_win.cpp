// Directory search with FindFirstFile and FindNextFile.
//
// The search asks for every name and matches the wildcard itself: Windows would also match a
// pattern against each file's generated 8.3 short name ("KS*.001" finding KSLONG~1.001's long
// twin), which the door's patterns never mean.
#include "platform/dir_search.h"

#include <windows.h>

#include <algorithm>

#include "platform/handles_win.h"

namespace platform {

std::vector<std::string> findMatchingFiles(const std::string& dir, std::string_view pattern) {
  std::vector<std::string> names;
  std::string prefix = win::nativePath(dir);
  if (!prefix.empty() && prefix.back() != '\\' && !(prefix.size() == 2 && prefix[1] == ':')) prefix.push_back('\\');
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(win::widePath(prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
    std::string name = win::utf8Text(found.cFileName);
    if (matchesDosWildcard(pattern, name)) names.push_back(std::move(name));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
