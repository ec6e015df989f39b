// Time as an input: the wall clock, local dates and pauses go through one replaceable clock, so
// tests run the retry pauses, time-outs and the new-day test without sleeping.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowSeconds() = 0;        // seconds since the epoch
  virtual std::int64_t nowMilliseconds() = 0;   // monotonic
  virtual std::tm localTime() = 0;              // today's local date and time
  virtual void sleepMs(int milliseconds) = 0;
};

// The clock of the run; the system clock unless a test installed another one.
Clock& clock();
// Installs a clock (not owned); nullptr goes back to the system clock.
void setClock(Clock* clock);

// A clock for tests: time stands still until a pause or advance() moves it; pauses are counted.
class FakeClock : public Clock {
 public:
  std::int64_t nowSeconds() override { return epochSeconds + milliseconds / 1000; }
  std::int64_t nowMilliseconds() override { return milliseconds; }
  std::tm localTime() override;
  void sleepMs(int ms) override {
    ++sleeps;
    sleptMs += ms;
    milliseconds += ms;
  }
  void advance(std::int64_t ms) { milliseconds += ms; }

  std::int64_t epochSeconds = 1798000000;  // a fixed day in 2026
  std::int64_t milliseconds = 0;
  int sleeps = 0;
  std::int64_t sleptMs = 0;
};

}  // namespace platform
