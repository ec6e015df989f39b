// Reading and writing whole files through stdio streams.
#include "platform/file_contents.h"

#include "platform/file_stream.h"
#include "platform/paths.h"

namespace platform {

bool readFileStart(const std::string& path, std::size_t limit, std::string& data) {
  std::FILE* file = openFileStream(path, "rb");
  if (!file) return false;
  std::string bytes;
  char chunk[64 * 1024];
  while (bytes.size() < limit) {
    const std::size_t want = limit - bytes.size() < sizeof chunk ? limit - bytes.size() : sizeof chunk;
    const std::size_t got = std::fread(chunk, 1, want, file);
    bytes.append(chunk, got);
    if (got < want) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  data = std::move(bytes);
  return true;
}

bool readRegularFile(const std::string& path, std::string& data) {
  const long long size = regularFileSize(path);
  if (size < 0) return false;
  // Read to the end: the file may have grown since its size was asked.
  return readFileStart(path, static_cast<std::size_t>(-1), data);
}

bool writeWholeFile(const std::string& path, const std::string& data) {
  std::FILE* file = openFileStream(path, "wb");
  if (!file) return false;
  bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  if (std::fclose(file) != 0) written = false;
  return written;
}

}  // namespace platform
