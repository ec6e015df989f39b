// Files that only the account running the door may read: a secret kept in the door directory.
#pragma once

#include <string>

namespace platform {

// Creates path holding data, readable and writable by its owner only, and never replaces a
// file already there: the data goes into a temporary file of that mode beside it, which is then
// renamed to the name unless that exists. False when path exists or the file cannot be written
// (nothing is left behind then).
bool createOwnerOnlyFile(const std::string& path, const std::string& data);
// Takes every right to path away from the group and from others; true when none is left (or
// the system keeps no such rights on the file).
bool restrictToOwner(const std::string& path);

}  // namespace platform
