// A stdio stream on a file named by the door (the log, the date file, whole small files).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// fopen of path, a UTF-8 name on every system, with the mode; nullptr when it cannot be opened.
std::FILE* openFileStream(const std::string& path, const char* mode);

}  // namespace platform
