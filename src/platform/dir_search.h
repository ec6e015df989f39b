// Directory search by DOS wildcards, ignoring case, as the systems the file formats come from
// searched: "KS*.001" finds ks071234.001 as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// '*' any run of characters, '?' one character, and "*.*" every name, with or without a dot.
bool matchesDosWildcard(std::string_view pattern, std::string_view name);
// The names (not paths) of the regular files in dir that match pattern, sorted by name so that
// a run takes them in the same order every time. Empty when dir cannot be read.
std::vector<std::string> findMatchingFiles(const std::string& dir, std::string_view pattern);

}  // namespace platform
