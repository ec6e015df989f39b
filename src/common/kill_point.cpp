// The kill points of the day advance.
#include "common/kill_point.h"

#include <cstdlib>

#include "platform/hangup_signals.h"

namespace common {
namespace {

int killAfterFromEnvironment() {
  const char* killAfter = std::getenv("KESTROVA_KILL_AFTER_FILE_OP");
  return killAfter ? std::atoi(killAfter) : 0;
}

}  // namespace

void killPointPassed() {
  // The variable is read once; unset, every point is one comparison.
  static const int killAfter = killAfterFromEnvironment();
  if (killAfter <= 0) return;
  static int passed = 0;
  if (++passed == killAfter) platform::killSelf();
}

}  // namespace common
