// The zip archive operations of the packet exchange, on libzip.
#include "platform/archive.h"

#include "platform/dir_search.h"
#include "platform/file_moves.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace platform {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr long kSmallestZip = 22;  // the end-of-central-directory record alone

std::string baseName(const std::string& path) {
  const std::size_t slash = lastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withSlash(std::string dir) {
  if (!dir.empty() && lastSeparator(dir) != dir.size() - 1) dir.push_back('/');
  return dir;
}


// An archive open for writing, discarded unless closed successfully.
struct ZipCloser {
  void operator()(zip_t* za) const {
    if (za) zip_discard(za);
  }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

ZipHandle openForWriting(const std::string& archive) {
  int error = 0;
  return ZipHandle(zip_open(libraryFileName(archive).c_str(), ZIP_CREATE, &error));
}

// Adds (or replaces) the entry name with what source yields, deflated at the best level; the
// archive owns the source from here on, whatever the outcome.
bool addSource(zip_t* za, zip_source_t* source, const std::string& name) {
  if (!source) return false;
  const zip_int64_t index = zip_file_add(za, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
  return true;
}

// zip_close writes to a temporary file and renames it over the archive, so a failure leaves the
// archive as it was.
bool closeWritten(ZipHandle& za) {
  if (zip_close(za.get()) != 0) return false;
  za.release();
  return true;
}

bool matchesAny(const std::vector<std::string>& patterns, std::string_view name) {
  for (const std::string& pattern : patterns)
    if (matchesDosWildcard(pattern, name)) return true;
  return false;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

enum class EntryOutcome { Written, Refused, TotalExceeded };

// Reads entry index chunk by chunk into sink; the bytes are counted as they come, against the
// entry's and the archive's remaining allowance (total grows only for an entry read whole).
template <typename Sink>
EntryOutcome pumpEntry(zip_t* za, zip_uint64_t index, const ArchiveLimits& limits, std::uint64_t& total,
                       std::string& error, Sink sink) {
  zip_file_t* entry = zip_fopen_index(za, index, 0);
  if (!entry) {
    error = zip_strerror(za);
    return EntryOutcome::Refused;
  }
  std::vector<char> buffer(kChunkBytes);
  std::uint64_t size = 0;
  EntryOutcome outcome = EntryOutcome::Written;
  for (;;) {
    const zip_int64_t got = zip_fread(entry, buffer.data(), buffer.size());
    if (got < 0) {
      error = zip_file_strerror(entry);
      outcome = EntryOutcome::Refused;
      break;
    }
    if (got == 0) break;
    size += static_cast<std::uint64_t>(got);
    if (size > limits.maxEntryBytes) {
      error = "entry larger than allowed";
      outcome = EntryOutcome::Refused;
      break;
    }
    if (total + size > limits.maxTotalBytes) {
      error = "archive unpacks to more than allowed";
      outcome = EntryOutcome::TotalExceeded;
      break;
    }
    if (!sink(buffer.data(), static_cast<std::size_t>(got))) {
      error = std::strerror(errno);
      outcome = EntryOutcome::Refused;
      break;
    }
  }
  zip_fclose(entry);
  if (outcome == EntryOutcome::Written) total += size;
  return outcome;
}

// Unpacks entry index into dest (a full path) through a temporary file beside it.
EntryOutcome extractEntry(zip_t* za, zip_uint64_t index, const std::string& destDir, const std::string& dest,
                          const ArchiveLimits& limits, std::uint64_t& total, std::string& error) {
  std::string temp = destDir + ".ksunzipXXXXXX";
  const int fd = createUniqueFile(temp);
  if (fd < 0) {
    error = std::strerror(errno);
    return EntryOutcome::Refused;
  }
  const std::uint64_t before = total;
  EntryOutcome outcome =
      pumpEntry(za, index, limits, total, error, [fd](const char* data, std::size_t size) { return writeAll(fd, data, size); });
  if (::close(fd) != 0 && outcome == EntryOutcome::Written) {
    error = std::strerror(errno);
    outcome = EntryOutcome::Refused;
  }
  if (outcome == EntryOutcome::Written && !replaceByRename(temp, dest)) {
    error = std::strerror(errno);
    outcome = EntryOutcome::Refused;
  }
  if (outcome != EntryOutcome::Written) {
    removeFile(temp);
    total = before;
  }
  return outcome;
}

// The archive open for reading, or nullptr with the reason in error.
zip_t* openForReading(const std::string& archive, std::string& error) {
  const long long size = regularFileSize(archive);
  if (size < 0) {
    error = "no such file";
    return nullptr;
  }
  if (size < kSmallestZip) {
    error = "too short for a zip file";
    return nullptr;
  }
  int code = 0;
  zip_t* za = zip_open(libraryFileName(archive).c_str(), ZIP_RDONLY, &code);
  if (!za) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    error = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
  }
  return za;
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return false;
  }
  // Windows drops a final dot or space, so such a name would be another file there.
  if (name.back() == '.' || name.back() == ' ') return false;
  return !isDeviceName(name);
}

bool archiveAddEntries(const std::string& archive, const std::vector<ArchiveEntry>& entries) {
  if (entries.empty()) return true;  // nothing to pack: no archive is made
  ZipHandle za = openForWriting(archive);
  if (!za) return false;
  // The sources read the caller's bytes when the archive is closed, below, while they live.
  for (const ArchiveEntry& entry : entries)
    if (!addSource(za.get(), zip_source_buffer(za.get(), entry.bytes.data(), entry.bytes.size(), 0), entry.name))
      return false;
  return closeWritten(za);
}

bool archiveUpdateFile(const std::string& archive, const std::string& file) {
  // A link is not followed: only a plain file goes into an archive.
  if (!isPlainFile(file)) return false;
  ZipHandle za = openForWriting(archive);
  if (!za) return false;
  if (!addSource(za.get(), zip_source_file(za.get(), libraryFileName(file).c_str(), 0, -1), baseName(file))) return false;
  return closeWritten(za);
}

ExtractReport archiveExtract(const std::string& archive, const std::vector<std::string>& include,
                             const std::vector<std::string>& exclude, const std::string& destDir,
                             const ArchiveLimits& limits) {
  ExtractReport report;
  zip_t* za = openForReading(archive, report.error);
  if (!za) return report;
  report.opened = true;
  const std::string dir = withSlash(destDir);
  const zip_int64_t count = zip_get_num_entries(za, 0);
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    const std::string name = raw ? raw : "";
    if (static_cast<std::uint64_t>(i) >= limits.maxEntries) {
      report.refused.push_back(name);
      continue;
    }
    if (!isPlainFileName(name)) {
      // Only names the patterns would have taken are worth a word; but an unsafe name is
      // refused whatever it matches.
      report.refused.push_back(name);
      continue;
    }
    if (!matchesAny(include, name) || matchesAny(exclude, name)) continue;
    std::string error;
    const EntryOutcome outcome =
        extractEntry(za, static_cast<zip_uint64_t>(i), dir, dir + archiveEntryName(name), limits, total, error);
    if (outcome == EntryOutcome::Written) {
      report.extracted.push_back(archiveEntryName(name));
      continue;
    }
    report.refused.push_back(name);
    if (report.error.empty()) report.error = name + ": " + error;
    if (outcome == EntryOutcome::TotalExceeded) break;
  }
  zip_discard(za);
  return report;
}

ArchiveContents archiveRead(const std::string& archive, const ArchiveLimits& limits) {
  ArchiveContents contents;
  zip_t* za = openForReading(archive, contents.error);
  if (!za) return contents;
  contents.opened = true;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  std::uint64_t total = 0;
  std::unordered_set<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    const std::string name = raw ? raw : "";
    const std::string upper = archiveEntryName(name);
    if (static_cast<std::uint64_t>(i) >= limits.maxEntries || !isPlainFileName(name) ||
        names.count(upper) != 0) {
      contents.refused.push_back(name);
      continue;
    }
    std::string bytes, error;
    const EntryOutcome outcome = pumpEntry(za, static_cast<zip_uint64_t>(i), limits, total, error,
                                           [&bytes](const char* data, std::size_t size) {
                                             bytes.append(data, size);
                                             return true;
                                           });
    if (outcome == EntryOutcome::Written) {
      names.insert(upper);
      contents.entries.push_back({upper, std::move(bytes)});
      continue;
    }
    contents.refused.push_back(name);
    if (contents.error.empty()) contents.error = name + ": " + error;
    if (outcome == EntryOutcome::TotalExceeded) break;
  }
  zip_discard(za);
  return contents;
}

bool archiveReadEntry(const std::string& archive, const std::string& name, std::string& bytes,
                      const ArchiveLimits& limits) {
  std::string error;
  zip_t* za = openForReading(archive, error);
  if (!za) return false;
  bytes.clear();
  const zip_int64_t index = zip_name_locate(za, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
  std::uint64_t total = 0;
  const bool read = index >= 0 && pumpEntry(za, static_cast<zip_uint64_t>(index), limits, total, error,
                                            [&bytes](const char* data, std::size_t size) {
                                              bytes.append(data, size);
                                              return true;
                                            }) == EntryOutcome::Written;
  zip_discard(za);
  return read;
}

std::vector<std::string> archiveEntryNames(const std::string& archive) {
  std::vector<std::string> names;
  int code = 0;
  zip_t* za = zip_open(libraryFileName(archive).c_str(), ZIP_RDONLY, &code);
  if (!za) return names;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    names.emplace_back(raw ? raw : "");
  }
  zip_discard(za);
  return names;
}

std::string archiveEntryName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace platform
