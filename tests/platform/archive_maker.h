// Zip archives with exactly the entries a test names, hostile names included, made with libzip.
#pragma once

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// True when the archive was written.
inline bool makeZip(const std::string& path, const ZipEntries& entries) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) return false;
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(za, name.c_str(), source, ZIP_FL_ENC_RAW) < 0) {
      zip_source_free(source);
      zip_discard(za);
      return false;
    }
  }
  return zip_close(za) == 0;
}
