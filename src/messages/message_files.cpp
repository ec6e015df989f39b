// Message file names, the locked append and the reading copy (see the header for the rules).
#include "messages/message_files.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/share_open.h"
#include "messages/message_record.h"
#include "platform/atomic_replace.h"
#include "platform/descriptor_io.h"
#include "platform/file_moves.h"
#include "platform/paths.h"

namespace messages {
namespace {

// How often a writer opens the name again after a reader took the file away under it. A
// reading takes the name once per main-menu visit, so one retry nearly always does.
constexpr int kRenamedRetries = 10;

// Opens path through the shared open and returns it locked only while it still carries the
// name: a file renamed or removed between the open and the lock is let go and the name opened
// again.
int openStillNamed(const std::string& path, int flags) {
  for (int attempt = 0; attempt <= kRenamedRetries; ++attempt) {
    const int fd = common::nopen(path, flags);
    if (fd < 0) return -1;
    if (platform::stillNamedBy(fd, path)) return fd;
    platform::closeDescriptor(fd);
  }
  return -1;
}

}  // namespace

bool isHomeHere(std::int16_t homeBbs) { return homeBbs == league::ownNumber || homeBbs == 0; }

std::string playerMessagePath(int recordNo) { return platform::doorPath(std::to_string(recordNo) + ".MSG"); }

std::string readingCopyPath(int recordNo) { return platform::doorPath(std::to_string(recordNo) + ".TMP"); }

std::string outboundMessageName(int bbs) {
  return std::string("OUT\\") + identity::kBaseName + "_M." + std::to_string(bbs);
}

std::string outboundMessagePath(int bbs) { return platform::doorPath(outboundMessageName(bbs)); }

bool appendMessageRecord(const std::string& path, std::string_view record, int* error) {
  auto failed = [error](int why) {
    // A write that stopped without a word from the system (nothing written) counts as an I/O error.
    if (error) *error = why != 0 ? why : EIO;
    return false;
  };
  errno = 0;
  const int fd = openStillNamed(path, O_WRONLY | O_CREAT | O_APPEND);
  if (fd < 0) return failed(errno);
  errno = 0;
  const long end = platform::descriptorSize(fd);
  const bool written = end >= 0 && platform::writeAt(fd, end, record.data(), record.size());
  const int why = errno;
  if (!written && end >= 0) platform::truncateDescriptor(fd, end);
  platform::closeDescriptor(fd);
  return written || failed(why);
}

bool takeReadingCopy(int recordNo) {
  const std::string waiting = playerMessagePath(recordNo);
  const std::string copy = readingCopyPath(recordNo);
  if (platform::fileExists(copy)) return true;
  if (!platform::fileExists(waiting)) return false;
  // The exclusive lock keeps writers out while the name changes hands; a writer that opened
  // the file before the rename finds the name gone once it has the lock.
  const int fd = openStillNamed(waiting, O_RDWR);
  if (fd < 0) return false;
  const bool moved = platform::moveFileNoReplace(waiting, copy);
  platform::closeDescriptor(fd);
  // Another node of the same caller may have made the copy in between: read that one.
  return moved || platform::fileExists(copy);
}

bool loadReadingCopy(int recordNo, std::string& data) {
  data.clear();
  const int fd = common::nopen(readingCopyPath(recordNo), O_RDONLY | common::kDenyNone);
  if (fd < 0) return false;
  std::FILE* stream = platform::streamOnDescriptor(fd, "rb");
  if (!stream) {
    platform::closeDescriptor(fd);
    return false;
  }
  char chunk[8192];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;) data.append(chunk, got);
  const bool complete = !std::ferror(stream);
  std::fclose(stream);
  return complete;
}

bool dropShownMessage(int recordNo, std::string_view record) {
  const std::string copy = readingCopyPath(recordNo);
  // The lock keeps another node of the same caller from changing the copy in between; one that
  // waited for it on a copy replaced meanwhile finds the name gone and opens the new copy.
  int fd = openStillNamed(copy, O_RDWR);
  if (fd < 0) return !platform::fileExists(copy);
  const long size = platform::descriptorSize(fd);
  std::string data(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  bool done = size >= 0 && (data.empty() || platform::readAt(fd, 0, data.data(), data.size()));
  bool found = false;
  if (done) {
    StoredMessageView message;
    for (std::size_t at = 0; scanStoredMessage(data, at, message); at = message.next) {
      if (std::string_view(data).substr(at, message.next - at) != record) continue;
      data.erase(at, message.next - at);
      found = true;
      break;
    }
  }
  // Where the held copy cannot be replaced (Windows), it is let go first. In the gap another node
  // of the same caller may drop its own message from the copy as it was, and that message shows
  // once more on a later visit: shown twice, never lost.
  if (!platform::heldFilesCanBeReplaced()) {
    platform::closeDescriptor(fd);
    fd = -1;
  }
  if (found) done = data.empty() ? platform::removeFile(copy) : common::replaceFileRetrying(copy, data);
  if (fd >= 0) platform::closeDescriptor(fd);
  return done;
}

}  // namespace messages
