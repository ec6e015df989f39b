// Zip archives for the league's packets, written and read in-process with libzip.
//
// Three operations, with the effects the packet exchange relies on:
//   archiveAddEntries  - named contents into the archive (created when missing, entries of the
//                        same name replaced); nothing to add makes no archive. The caller takes
//                        the files of a folder (under its own locks) and removes them once this
//                        has succeeded, which together moves a folder into the archive.
//   archiveUpdateFile  - one file into the archive under its plain name, replacing an entry.
//   archiveExtract     - the entries whose names match DOS wildcards (ignoring case), less the
//                        exclusions, into one folder, overwriting files there.
//   archiveRead        - every entry into memory, under the same checks and bounds, for a
//                        reader that looks at the whole archive (a signature over all of it)
//                        before it writes any file.
//
// Archives come from other machines, so extraction trusts nothing in them: an entry name that
// holds a directory, "..", a backslash, a drive letter, a \\server\share name, an absolute path
// or a device name of Windows (CON, NUL, AUX ...) is refused on every system, and the
// bytes unpacked are counted as they come out (never taken from the entry's own size fields)
// against per-entry and per-archive bounds. Each file is written to a temporary name in the
// target folder and renamed into place, so a refused or cut-off entry leaves nothing behind and
// a link planted under the target name is replaced, never followed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bounds on what one extraction unpacks.
struct ArchiveLimits {
  std::uint64_t maxEntryBytes = 64ull << 20;   // one file
  std::uint64_t maxTotalBytes = 256ull << 20;  // the whole archive
  std::uint64_t maxEntries = 65536;
};

struct ExtractReport {
  bool opened = false;                   // false: missing, empty, truncated or not a zip file
  std::string error;                     // why it could not be opened, or the first failure
  std::vector<std::string> extracted;    // names written, as written (upper case)
  std::vector<std::string> refused;      // entries refused: unsafe names, too large, damaged
};

struct ArchiveEntry {
  std::string name;
  std::string bytes;
};

// False when the archive could not be written (the archiver "did not run"); it is then as it
// was. The archive is written to a temporary file and renamed into place.
bool archiveAddEntries(const std::string& archive, const std::vector<ArchiveEntry>& entries);
// False when the file cannot be read or the archive cannot be written.
bool archiveUpdateFile(const std::string& archive, const std::string& file);
// Entries matching any of the include patterns and none of the exclude patterns go into
// destDir under their names in upper case (patterns as platform::matchesDosWildcard takes them) (the packet's names are DOS names, and the readers
// look for them in upper case).
ExtractReport archiveExtract(const std::string& archive, const std::vector<std::string>& include,
                             const std::vector<std::string>& exclude, const std::string& destDir,
                             const ArchiveLimits& limits = {});
// Every entry, in archive order, its name in upper case; entries that archiveExtract would refuse
// are listed as refused and left out. A name given twice (in any case) keeps its first entry, the
// later ones are refused, so that every name stands for one content.
struct ArchiveContents {
  bool opened = false;  // false: missing, empty, truncated or not a zip file
  std::string error;    // why it could not be opened, or the first failure
  std::vector<ArchiveEntry> entries;
  std::vector<std::string> refused;
};
ArchiveContents archiveRead(const std::string& archive, const ArchiveLimits& limits = {});
// An entry's name as the readers above hold it: in upper case.
std::string archiveEntryName(std::string_view name);
// The contents of the first entry called name (ignoring case), within limits; false when the
// archive cannot be read, has no such entry or the entry is refused.
bool archiveReadEntry(const std::string& archive, const std::string& name, std::string& bytes,
                      const ArchiveLimits& limits = {});
// The names of the entries, in archive order; empty when it cannot be opened.
std::vector<std::string> archiveEntryNames(const std::string& archive);

// True for a name that is one plain file name on Linux and on Windows alike: not empty, not "."
// or "..", no '/', '\', ':' (so no drive letter or \\server\share name) and no control
// character, not ending in a dot or a space, and no device name of Windows (CON, NUL, AUX, PRN,
// COM1-COM9, LPT1-LPT9, with or without an extension).
bool isPlainFileName(std::string_view name);

}  // namespace platform
