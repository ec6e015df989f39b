// A caller's terminal that looks at the screen each time the caller presses a key: by then
// everything the door drew for the last key has gone out, so the screen model is what the
// caller sees between keys. Tests and benchmarks hang their checks on it.
#pragma once

#include <functional>

#include "doorkit/screen/screen_model.h"
#include "doorkit/terminal/terminal.h"

class StepWatchTerminal : public od::kit::VirtualTerminal {
 public:
  // Called before each key is handed to the door.
  std::function<void()> beforeKey;

  int readByte(int timeoutMs) override;
};

// Installs a StepWatchTerminal in place of the test door's terminal, with the same keys still
// to come; the door's own terminal is gone afterwards, so read output from the one returned.
StepWatchTerminal& watchSteps();

// Whether two cells look alike to the caller: the same glyph in the same colour, or both
// blank (space, NUL or 0xFF) on the same background.
bool sameLook(const od::kit::Cell& a, const od::kit::Cell& b);
// The cells whose look differs between two screens.
int changedCells(const od::kit::ScreenModel& a, const od::kit::ScreenModel& b);
