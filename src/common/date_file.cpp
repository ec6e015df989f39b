// The new-day test and the date file it reads.
#include "common/date_file.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "common/config_text.h"
#include "common/identity.h"
#include "doorkit/od.h"
#include "platform/clock.h"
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

// The words of the date file, at most the first three.
std::vector<std::string> dateFileWords() {
  std::vector<std::string> words;
  std::FILE* file = std::fopen(dateFilePath().c_str(), "rb");
  if (!file) return words;
  char word[kMaxWordChars + 1];
  while (words.size() < 3 && std::fscanf(file, "%11s", word) == 1) words.emplace_back(word);  // the width is kMaxWordChars
  std::fclose(file);
  return words;
}

// Rewrites the date file with these lines, each ended by CR LF.
bool writeDateLines(const std::vector<std::string>& lines) {
  std::FILE* file = std::fopen(dateFilePath().c_str(), "wb");
  bool written = file != nullptr;
  for (const std::string& line : lines)
    if (written) written = std::fprintf(file, "%s\r\n", line.c_str()) > 0;
  if (file && std::fclose(file) != 0) written = false;
  return written;
}

}  // namespace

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
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    od::_od_printf("`BRIGHT RED`ERROR %s does not exist\n\r", path.c_str());
    std::string line = std::string("ERROR: ") + identity::kBaseName + "_D.DAT does not exist file";
    od::od_log_write(line.c_str());
    // Not created here: the maintenance writes the date when it has finished. A date written
    // now would tell a second node starting at the same moment that today's maintenance was
    // done while it has only begun.
    return true;
  }
  char word[kMaxWordChars + 1] = {};
  bool haveWord = std::fscanf(file, "%11s", word) == 1;  // the width is kMaxWordChars
  std::fclose(file);
  return !haveWord || !config::equalsNoCase(word, todayDate());
}

bool markDayCounted() {
  std::vector<std::string> words = dateFileWords();
  // The first word is the last finished date, unless it is already a note of its own.
  std::string finished = words.empty() || words[0] == todayDate() ? "" : words[0];
  std::vector<std::string> lines;
  if (!finished.empty()) lines.push_back(finished);
  lines.push_back(todayDate() + " " + kCountedWord);
  if (finished.empty()) lines.insert(lines.begin(), "--/--/--");
  if (writeDateLines(lines)) return true;
  od::_od_printf("`BRIGHT RED`ERROR CREATING %s\n\r", dateFilePath().c_str());
  std::string line = std::string("ERROR Creating: ") + identity::kBaseName + "_D.DAT file";
  od::od_log_write(line.c_str());
  return false;
}

bool dayCountedToday() {
  const std::vector<std::string> words = dateFileWords();
  return words.size() >= 3 && words[1] == todayDate() && words[2] == kCountedWord;
}

}  // namespace common
