// A moment as a calendar date and time, in local time or UTC: the one thread-safe conversion
// that each system spells its own way.
#pragma once

#include <ctime>

namespace platform {

std::tm localDate(std::time_t moment);
std::tm utcDate(std::time_t moment);

}  // namespace platform
