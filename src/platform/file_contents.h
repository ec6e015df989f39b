// Whole small files read into memory and written out again: screen files, configuration files,
// art libraries.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The bytes of a regular file (not a directory or device); false when it cannot be read.
bool readRegularFile(const std::string& path, std::string& data);
// Up to limit bytes from the start of the file (a drop file, which might name a device that
// never ends); false when it cannot be opened or read.
bool readFileStart(const std::string& path, std::size_t limit, std::string& data);
// Replaces the file's contents; false when it cannot be written completely.
bool writeWholeFile(const std::string& path, const std::string& data);

}  // namespace platform
