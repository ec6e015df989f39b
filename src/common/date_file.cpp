// The new-day test and the date file it reads.
#include "common/date_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ctime>
#include <string>
#include <vector>

#include "common/config_text.h"
#include "common/identity.h"
#include "common/kill_point.h"
#include "doorkit/od.h"
#include "platform/clock.h"
#include "platform/descriptor_io.h"
#include "platform/file_moves.h"
#include "platform/file_stream.h"
#include "platform/locked_file.h"
#include "platform/paths.h"

namespace common {
namespace {
constexpr int kMaxWordChars = 11;
}

std::string todayDate() {
  std::tm now = platform::clock().localTime();
  char text[40];  // room for any int the calendar fields could hold
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.tm_mon + 1, now.tm_mday, now.tm_year % 100);
  return text;
}

std::string dateFilePath() { return platform::doorPath(std::string(identity::kBaseName) + "_D.DAT"); }

namespace {

constexpr const char* kCountedWord = "counted";
constexpr const char* kCountingWord = "counting";

// The descriptor of the date file that this run's maintenance holds; -1 when it holds none.
int g_heldDateFile = -1;

enum class DateRead { Read, Missing, Busy };

// The bytes of the date file: through the descriptor this run holds, else opened for the read
// alone. Busy: another run's maintenance holds the file where holding it keeps readers out
// (Windows' sharing modes).
DateRead readDateText(std::string& text) {
  constexpr long kMaxDateFileBytes = 4096;
  text.clear();
  int fd = g_heldDateFile;
  const bool own = fd < 0;
  if (own) {
    const platform::LockedOpen open = platform::openLocked(dateFilePath(), O_RDONLY, platform::ShareMode::DenyNone);
    if (open.status == platform::OpenStatus::Busy) return DateRead::Busy;
    if (open.status != platform::OpenStatus::Opened) return DateRead::Missing;
    fd = open.fd;
  }
  const long size = std::min(platform::descriptorSize(fd), kMaxDateFileBytes);
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    if (!platform::readAt(fd, 0, text.data(), text.size())) text.clear();
  }
  if (own) platform::closeDescriptor(fd);
  return DateRead::Read;
}

// The first four words of the text, a word longer than kMaxWordChars counting as several.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (words.size() < 4) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at >= text.size()) break;
    std::size_t end = at;
    while (end < text.size() && end - at < kMaxWordChars && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The words of the date file, at most the first four.
std::vector<std::string> dateFileWords() {
  std::string text;
  if (readDateText(text) != DateRead::Read) return {};
  return wordsOf(text);
}

// Rewrites the date file with these lines, each ended by CR LF.
bool writeDateLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  if (g_heldDateFile >= 0) {
    // Written over, then cut: emptied first, a kill in between would lose the date and the note.
    const bool written = platform::writeAt(g_heldDateFile, 0, bytes.data(), bytes.size());
    killPointPassed();
    const bool cut = written && platform::truncateDescriptor(g_heldDateFile, static_cast<long>(bytes.size()));
    killPointPassed();
    return cut;
  }
  std::FILE* file = platform::openFileStream(dateFilePath(), "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file && std::fclose(file) != 0) written = false;
  return written;
}

// Whether the door has been run here before: it has kept players or counted a day.
bool doorDirectoryInUse() {
  return platform::fileExists(platform::doorPath("PLAYER.DAT")) || platform::fileExists(platform::doorPath("CURRENT.DAY"));
}

}  // namespace

void holdDateFile(int fd) { g_heldDateFile = fd; }

bool writeDateFile() {
  const std::string path = dateFilePath();
  bool written = writeDateLines({todayDate()});
  if (!written) {
    od::_od_printf("`BRIGHT RED`ERROR CREATING %s\n\r", path.c_str());
    std::string line = std::string("ERROR Creating: ") + identity::kBaseName + "_D.DAT file";
    od::od_log_write(line.c_str());
  }
  return written;
}

bool isNewDay() {
  const std::string path = dateFilePath();
  std::string text;
  const DateRead read = readDateText(text);
  // Another run's maintenance is under way: due until it has finished (its caller waits for it).
  if (read == DateRead::Busy) return true;
  if (read == DateRead::Missing) {
    // A fresh door directory has no date file yet: its first maintenance makes one, and that is
    // no error. Once the door has kept players or counted a day, a missing date file is.
    if (!doorDirectoryInUse()) return true;
    od::_od_printf("`BRIGHT RED`ERROR %s does not exist\n\r", path.c_str());
    std::string line = std::string("ERROR: ") + identity::kBaseName + "_D.DAT does not exist file";
    od::od_log_write(line.c_str());
    // Not created here: the maintenance writes the date when it has finished. A date written
    // now would tell a second node starting at the same moment that today's maintenance was
    // done while it has only begun.
    return true;
  }
  const std::vector<std::string> words = wordsOf(text);
  return words.empty() || !config::equalsNoCase(words[0], todayDate());
}

namespace {

// Writes today's note of the count below the last finished date.
bool writeDayNote(const std::string& note) {
  std::vector<std::string> words = dateFileWords();
  // The first word is the last finished date, unless it is already a note of its own.
  std::string finished = words.empty() || words[0] == todayDate() ? "" : words[0];
  std::vector<std::string> lines;
  if (!finished.empty()) lines.push_back(finished);
  lines.push_back(todayDate() + " " + note);
  if (finished.empty()) lines.insert(lines.begin(), "--/--/--");
  if (writeDateLines(lines)) return true;
  od::_od_printf("`BRIGHT RED`ERROR CREATING %s\n\r", dateFilePath().c_str());
  std::string line = std::string("ERROR Creating: ") + identity::kBaseName + "_D.DAT file";
  od::od_log_write(line.c_str());
  return false;
}

}  // namespace

bool markDayCounting(std::int16_t day) { return writeDayNote(std::string(kCountingWord) + " " + std::to_string(day)); }

bool markDayCounted() { return writeDayNote(kCountedWord); }

DayNote dayNoteToday() {
  const std::vector<std::string> words = dateFileWords();
  DayNote note;
  // A note sits below a date other than today's: today's date first is a finished maintenance,
  // whatever a tail left after it says.
  if (words.size() < 3 || words[0] == todayDate() || words[1] != todayDate()) return note;
  if (words[2] == kCountedWord) {
    note.counted = true;
  } else if (words[2] == kCountingWord && words.size() >= 4) {
    char* end = nullptr;
    const long day = std::strtol(words[3].c_str(), &end, 10);
    // A day that does not read whole is no note: the count is made.
    if (end != words[3].c_str() && *end == '\0' && day >= INT16_MIN && day <= INT16_MAX)
      note.countingTo = static_cast<std::int16_t>(day);
  }
  return note;
}

}  // namespace common
