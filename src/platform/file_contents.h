// Whole small files read into memory and written out again: screen files, configuration files,
// art libraries.
#pragma once

#include <string>

namespace platform {

// The bytes of a regular file (not a directory or device); false when it cannot be read.
bool readRegularFile(const std::string& path, std::string& data);
// Replaces the file's contents; false when it cannot be written completely.
bool writeWholeFile(const std::string& path, const std::string& data);

}  // namespace platform
