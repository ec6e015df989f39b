// The test door: a temporary door directory, the kit on an in-memory terminal with scripted
// keys, a fake clock, and od_exit raising od::DoorExit instead of ending the test process.
//
//   DoorHarness door;                     // ANSI caller by default
//   door.keys("Y" "Bob\r");
//   int level = door.run([] { login(); });   // -1 when the step returned without od_exit
//   EXPECT_EQ(door.row(9), "...");
#pragma once

#include <functional>
#include <string>

#include "doorkit/od.h"
#include "doorkit/screen/screen_model.h"
#include "doorkit/terminal/terminal.h"
#include "platform/clock.h"

struct CallerOptions {
  bool ansi = true;
  bool avatar = false;
  bool rip = false;
  bool utf8 = false;  // the caller's terminal shows UTF-8
  std::string userName = "Test Caller";
  std::string systemName = "Test BBS";
};

class DoorHarness {
 public:
  explicit DoorHarness(CallerOptions options = {});
  ~DoorHarness();
  DoorHarness(const DoorHarness&) = delete;
  DoorHarness& operator=(const DoorHarness&) = delete;

  // Queues keys; when they run out the caller hangs up.
  void keys(const std::string& keys);
  // Runs a step of the door; returns od_exit's error level, or -1 when the step returned.
  int run(const std::function<void()>& step);

  // The door directory (ends in the system's separator), and a path inside it formed as the
  // door forms one ('/' or '\\' in name become the system's separator).
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const;
  void writeFile(const std::string& name, const std::string& bytes) const;
  std::string readFile(const std::string& name) const;

  // The caller's screen as the kit's model holds it (rows and columns from 1).
  std::string row(int row) const { return od::kit::screen().rowText(row); }
  unsigned char ch(int row, int column) const { return od::kit::screen().ch(row, column); }
  std::uint8_t attr(int row, int column) const { return od::kit::screen().attr(row, column); }
  std::string screenText() const;   // all 25 rows, one '\n' after each
  // Every byte sent to the caller so far.
  const std::string& sent() const { return terminal_->output(); }
  od::kit::VirtualTerminal& terminal() { return *terminal_; }
  platform::FakeClock& clock() { return clock_; }

 private:
  std::string dir_;
  od::kit::VirtualTerminal* terminal_ = nullptr;
  platform::FakeClock clock_;
};
