// The test door's set-up and tear-down.
#include "support/door_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "doorkit/session.h"
#include "platform/paths.h"
#include "players/current_player.h"
#include "support/temp_dir.h"

std::string DoorHarness::path(const std::string& name) const {
  const char separator = dir_.empty() ? '/' : dir_.back();
  std::string formed = dir_;
  for (char c : name) formed.push_back(c == '/' || c == '\\' ? separator : c);
  return formed;
}

DoorHarness::DoorHarness(CallerOptions options) {
  dir_ = makeTempDir("kestrova-test-") + "/";
  platform::setDoorDir(dir_);
  // The door directory as the door itself names it ('\\' on Windows), so paths compare equal.
  dir_ = platform::doorDir();
  platform::setClock(&clock_);
  od::kit::resetSession();
  od::kit::setExitThrows(true);
  auto terminal = std::make_unique<od::kit::VirtualTerminal>();
  terminal_ = terminal.get();
  od::kit::startSession(std::move(terminal));
  od::od_control.ansi = options.ansi;
  od::od_control.avatar = options.avatar;
  od::od_control.rip = options.rip;
  od::od_control.utf8 = options.utf8;
  od::od_control.userName = options.userName;
  od::od_control.systemName = options.systemName;
  od::od_control.node = 1;
  od::od_control.logFile = "ZAB1.LOG";
  // The screen the caller last saw stays readable after od_exit; a test of clearing on exit
  // turns this on again.
  od::od_control.clearOnExit = false;
}

DoorHarness::~DoorHarness() {
  od::kit::resetSession();
  // A login of this test marked its player file, which the next test's saves must not look for.
  players::loggedInFile.clear();
  platform::setClock(nullptr);
  platform::setDoorDir("");
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void DoorHarness::keys(const std::string& keys) { terminal_->pushKeys(keys); }

int DoorHarness::run(const std::function<void()>& step) {
  try {
    step();
  } catch (const od::DoorExit& exit) {
    return exit.errorLevel;
  }
  return -1;
}

void DoorHarness::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(path(name), std::ios::binary) << bytes;
}

std::string DoorHarness::readFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DoorHarness::screenText() const {
  std::string text;
  for (int r = 1; r <= od::kit::kScreenRows; ++r) text += row(r) + "\n";
  return text;
}
