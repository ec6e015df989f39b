// The system clock and the fake clock's calendar.
#include "platform/clock.h"

#include "platform/calendar.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock : public Clock {
 public:
  std::int64_t nowSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
  std::int64_t nowMilliseconds() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  std::tm localTime() override {
    return localDate(std::time(nullptr));
  }
  void sleepMs(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;

}  // namespace

Clock& clock() { return *g_clock; }
void setClock(Clock* c) { g_clock = c ? c : &g_systemClock; }

std::tm FakeClock::localTime() {
  return utcDate(static_cast<std::time_t>(nowSeconds()));
}

}  // namespace platform
