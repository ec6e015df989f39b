// Replacing a small file whole, so that a reader never meets half of it.
//
// Rule: the new contents go into a temporary file of a unique name in the same directory as the
// file (a rename is only atomic within one file system), are flushed to the disk, and only then
// is the temporary file renamed over the old one. Until that rename the old file is untouched;
// after it every reader that opens the name gets the new file whole. So a full disk, a failed
// write or a run killed half-way leaves the old file as it was (at worst a stray temporary file
// beside it, whose name starts with the file's own name and ".tmp"). No lock is needed: readers
// that opened the old file before the rename go on reading the old file.
//
// The new file keeps the old one's permission bits (and its owner, where the process may set
// it), so a door that runs under another user than the one who saved can still read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// True when path now holds exactly data. On false, errno-style detail is in *error when given
// (EBUSY: another process holds the file, as replaceByRename says), and the file at path is as
// it was before the call.
bool replaceFileAtomically(const std::string& path, const std::string& data, int* error = nullptr);

// Test seam: with a limit set, writing a temporary file fails with ENOSPC once that many bytes
// are written, as on a full disk. nullopt removes the limit.
void setReplaceWriteLimit(std::optional<std::size_t> bytes);

}  // namespace platform
