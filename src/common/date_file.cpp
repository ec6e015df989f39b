// The new-day test and the date file it reads.
#include "common/date_file.h"

#include <cstdio>
#include <ctime>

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

bool writeDateFile() {
  const std::string path = dateFilePath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fprintf(file, "%s\r\n", todayDate().c_str()) > 0;
  if (file && std::fclose(file) != 0) written = false;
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

}  // namespace common
