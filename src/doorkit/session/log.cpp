// The door log's line format.
#include "doorkit/session/log.h"

#include <cstdio>


namespace od {
namespace kit {

std::string formatLogLine(const std::tm& when, std::string_view text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "> %02d:%02d:%02d %02d-%s-%02d ", when.tm_hour, when.tm_min,
                when.tm_sec, when.tm_mday, kMonths[(when.tm_mon % 12 + 12) % 12],
                (when.tm_year % 100 + 100) % 100);
  std::string line = stamp;
  line.append(text);
  line.append("\r\n");
  return line;
}

}  // namespace kit
}  // namespace od
