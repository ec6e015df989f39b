// localtime_s and gmtime_s.
#include "platform/calendar.h"

namespace platform {

std::tm localDate(std::time_t moment) {
  std::tm result{};
  localtime_s(&result, &moment);
  return result;
}

std::tm utcDate(std::time_t moment) {
  std::tm result{};
  gmtime_s(&result, &moment);
  return result;
}

}  // namespace platform
