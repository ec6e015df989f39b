// A caller's screen spoiled from outside, for testing an explicit repaint: line noise, another
// program or a resized window changes what the caller's terminal shows without the door
// knowing. A separate test terminal (AnsiDecoder) takes the door's bytes up to the first key,
// then the spoiling bytes, then the door's bytes after that key; just before the second key it
// is compared with the kit's model, which is what the door meant the caller to see. Frames are
// turned on, as the door runs.
//
//   auto watch = watchOverwrite("\x1b[2J garbage");
//   door.keys("R" "Q");                 // the repaint key, then any key to look before
//   door.run(...);
//   EXPECT_EQ(watch->differences, "");
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "doorkit/screen/frame.h"
#include "support/ansi_decoder.h"
#include "support/step_watch.h"

struct OverwriteWatch {
  std::string differences = "the second key was never read";
  std::size_t repaintBytes = 0;  // what the door sent for the first key
};

inline std::shared_ptr<OverwriteWatch> watchOverwrite(const std::string& noise, bool avatar = false) {
  auto watch = std::make_shared<OverwriteWatch>();
  // As the door runs: each reply one frame, sent as the change from what the caller was sent.
  od::kit::setFrames(true);
  StepWatchTerminal& terminal = watchSteps();
  auto steps = std::make_shared<int>(0);
  auto mark = std::make_shared<std::size_t>(0);
  terminal.beforeKey = [watch, steps, mark, noise, avatar, &terminal] {
    const std::string& sent = terminal.output();
    if (++*steps == 1) *mark = sent.size();
    if (*steps != 2) return;
    AnsiDecoder caller(avatar);
    caller.feed(sent.substr(0, *mark));
    caller.feed(noise);
    caller.feed(sent.substr(*mark));
    watch->repaintBytes = sent.size() - *mark;
    watch->differences = caller.differencesFrom(od::kit::screen());
  };
  return watch;
}
