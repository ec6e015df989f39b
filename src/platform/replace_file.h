// Replacing a whole file so that a reader sees either the old contents or the new, never half.
#pragma once

#include <string>

namespace platform {

// Writes bytes to a temporary file beside path and renames it over path. On failure the file at
// path is as it was and the temporary file is gone. The new file gets the usual permissions of a
// created file (0666 less the umask), so the BBS software can read it.
bool replaceFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace platform
