// localtime_r and gmtime_r.
#include "platform/calendar.h"

namespace platform {

std::tm localDate(std::time_t moment) {
  std::tm result{};
  localtime_r(&moment, &result);
  return result;
}

std::tm utcDate(std::time_t moment) {
  std::tm result{};
  gmtime_r(&moment, &result);
  return result;
}

}  // namespace platform
