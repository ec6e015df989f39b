// The collision-retry opens (nopen, nfopen, openStreamRetry) and the program's pause.
//
// A sharing conflict means another node has the file for one short operation, so it is worth a
// few quick retries and then some patient ones: 51 attempts in all, the first 10 retries at once,
// each later one after 50 ms, about two seconds at the most. Any other failure is final. A long
// wait (more than 25 conflicts) is shown to the caller so that a slow system can be noticed.
#include "common/share_open.h"

#include <fcntl.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "doorkit/od.h"
#include "platform/atomic_replace.h"
#include "platform/descriptor_io.h"
#include "platform/locked_file.h"
#include "platform/paths.h"

namespace common {
namespace {

constexpr int kMaxRetries = 50;         // after the first attempt
constexpr int kQuickRetries = 10;       // retries without a pause
constexpr int kRetryPauseMs = 50;
constexpr int kReportedCollisions = 26; // from this many conflicts on, the wait is shown

struct RetriedOpen {
  platform::LockedOpen open;
  int conflicts = 0;
};

// Runs attempt() until it is not busy or the retries are used up; the number of conflicts met.
template <typename Attempt>
int retryWhileBusy(Attempt attempt) {
  int conflicts = 0;
  while (attempt()) {
    if (++conflicts > kMaxRetries) break;
    if (conflicts > kQuickRetries) pause(kRetryPauseMs);
  }
  return conflicts;
}

RetriedOpen openWithRetries(const std::string& path, int flags, platform::ShareMode mode) {
  RetriedOpen result;
  result.conflicts = retryWhileBusy([&] {
    result.open = platform::openLocked(path, flags, mode);
    return result.open.status == platform::OpenStatus::Busy;
  });
  return result;
}

bool collisionShown(int conflicts) { return conflicts >= kReportedCollisions && conflicts <= kMaxRetries; }

platform::ShareMode shareModeOf(Share share) {
  switch (share) {
    case Share::DenyAll: return platform::ShareMode::DenyAll;
    case Share::DenyNone: return platform::ShareMode::DenyNone;
    case Share::DenyWrite: break;
  }
  return platform::ShareMode::DenyWrite;
}

// Open flags for a stdio mode ("r", "r+b", "wt", "a+", ...); b and t make no difference here.
int flagsOfStreamMode(const std::string& mode) {
  const bool update = mode.find('+') != std::string::npos;
  switch (mode.empty() ? 'r' : std::tolower(static_cast<unsigned char>(mode[0]))) {
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return update ? O_RDWR : O_RDONLY;
  }
}

// The mode for fdopen: the stdio letters only, without the text marker.
std::string fdopenModeOf(const std::string& mode) {
  std::string result;
  for (char c : mode) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == 'r' || lower == 'w' || lower == 'a' || lower == '+' || lower == 'b') result.push_back(lower);
  }
  return result.empty() ? "r" : result;
}

std::FILE* streamOn(int fd, const std::string& mode) {
  std::FILE* stream = platform::streamOnDescriptor(fd, mode.c_str());
  if (!stream) platform::closeDescriptor(fd);
  return stream;
}

}  // namespace

int nopen(const std::string& path, int flags) {
  platform::ShareMode mode;
  int openFlags = flags & ~kDenyNone;
  if (flags & kDenyNone) mode = platform::ShareMode::DenyNone;
  else if (openFlags == O_RDONLY) mode = platform::ShareMode::DenyWrite;
  else mode = platform::ShareMode::DenyAll;

  RetriedOpen result = openWithRetries(path, openFlags, mode);
  if (collisionShown(result.conflicts)) {
    od::_od_printf("`bright red`\r\nNOPEN COLLISION - File: %s Count: %d\r\n", path.c_str(), result.conflicts);
  }
  if (result.open.status == platform::OpenStatus::Busy) od::_od_printf("`Bright Red`\r\nNOPEN: ACCESS DENIED\r\n");
  if (result.open.status == platform::OpenStatus::Opened) return result.open.fd;
  // Set after the notices, which may change errno.
  errno = result.open.error;
  return -1;
}

std::FILE* nfopen(const std::string& path, Share share) {
  // Every request creates a missing file; only deny all opens it for writing.
  const bool update = share == Share::DenyAll;
  const int flags = (update ? O_RDWR : O_RDONLY) | O_CREAT;

  RetriedOpen result = openWithRetries(path, flags, shareModeOf(share));
  if (collisionShown(result.conflicts)) {
    od::_od_printf("\n\r`BRIGHT RED`OPEN COLLISION - File: %s Count: %d\n\r", path.c_str(), result.conflicts);
  }
  if (result.open.status == platform::OpenStatus::Busy) od::_od_printf("\n\r`BRIGHT RED`NOPEN: ACCESS DENIED\n\r");
  if (result.open.status != platform::OpenStatus::Opened) return nullptr;
  return streamOn(result.open.fd, update ? "r+b" : "rb");
}

std::FILE* openStreamRetry(const std::string& path, const char* mode, Share share) {
  std::string streamMode = mode ? mode : "r";
  // An update of a file that is not there yet creates it.
  if (streamMode.size() >= 2 && (streamMode[0] == 'r' || streamMode[0] == 'R') && streamMode[1] == '+' &&
      !platform::fileExists(path)) {
    streamMode[0] = 'w';
  }
  const int flags = flagsOfStreamMode(streamMode);
  const std::string fdMode = fdopenModeOf(streamMode);

  constexpr int kAttempts = 1 + kMaxRetries;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    platform::LockedOpen open = platform::openLocked(path, flags, shareModeOf(share));
    if (open.status != platform::OpenStatus::Opened) continue;
    if (std::FILE* stream = streamOn(open.fd, fdMode)) return stream;
  }
  od::_od_printf("\n\r`BRIGHT RED`FILE OPEN: ACCESS DENIED\n\r");
  return nullptr;
}

bool replaceFileRetrying(const std::string& path, const std::string& data, int* error) {
  bool replaced = false;
  int failure = 0;
  retryWhileBusy([&] {
    replaced = platform::replaceFileAtomically(path, data, &failure);
    return !replaced && failure == EBUSY;
  });
  if (!replaced && error) *error = failure;
  return replaced;
}

// KESTROVA_PAUSE_LIMIT_MS caps every pause; tests that start the program hundreds of times set
// it so that the pauses a caller is meant to see cost them nothing. Without it pauses are as asked.
void pause(int milliseconds) {
  static const int limit = [] {
    const char* value = std::getenv("KESTROVA_PAUSE_LIMIT_MS");
    return value && *value ? std::max(0, std::atoi(value)) : -1;
  }();
  od::od_sleep(limit >= 0 ? std::min(milliseconds, limit) : milliseconds);
}

}  // namespace common
