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
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA((prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
    if (matchesDosWildcard(pattern, found.cFileName)) names.emplace_back(found.cFileName);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
