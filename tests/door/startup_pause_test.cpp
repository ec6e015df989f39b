// The start-up banner's pause: a caller's run always makes it; a batch run makes it only when its
// standard output is a terminal (the sysop at the console), not from cron or a mailer's event.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "door/startup.h"
#include "support/door_harness.h"

using door::StartUpFor;

namespace {

// Standard output on a pseudo-terminal, or on /dev/null, for the object's life.
class StdoutOn {
 public:
  explicit StdoutOn(bool terminal) {
    if (terminal ? ::openpty(&master_, &line_, nullptr, nullptr, nullptr) != 0 : (line_ = ::open("/dev/null", O_WRONLY)) < 0)
      return;
    saved_ = ::dup(1);
    ::dup2(line_, 1);
  }
  ~StdoutOn() {
    if (saved_ >= 0) ::dup2(saved_, 1);
    for (int fd : {saved_, line_, master_})
      if (fd >= 0) ::close(fd);
  }

 private:
  int master_ = -1, line_ = -1, saved_ = -1;
};

}  // namespace

TEST(StartUpPause, BatchRunsPauseOnlyWhenAPersonIsAtTheConsole) {
  struct Case {
    StartUpFor run;
    bool stdoutIsTerminal;
    std::int64_t pausedMs;
  } cases[] = {
      {StartUpFor::Batch, false, 0},
      {StartUpFor::Batch, true, 1000},
      {StartUpFor::Caller, false, 1000},
      {StartUpFor::Caller, true, 1000},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    od::od_control.forceLocal = true;
    {
      StdoutOn stdoutOn(c.stdoutIsTerminal);
      door.run([&] { door::runStartUp(c.run); });
    }
    const std::string label = std::string(c.run == StartUpFor::Batch ? "batch" : "caller") +
                              (c.stdoutIsTerminal ? " at a terminal" : " without one");
    EXPECT_EQ(door.clock().sleptMs, c.pausedMs) << label;
    EXPECT_NE(door.screenText().find("A patience tournament"), std::string::npos) << label << ": the banner is shown";
  }
}
