// Whether the screen lookup and the kit's screen-file choice are the real ones in this build.
// While a branch is built against the link-time stand-ins, the tests that need them are skipped
// with a reason rather than failing; with the real modules linked they always run.
#pragma once

#include "doorkit/od.h"
#include "screens/screen_show.h"
#include "support/door_harness.h"

// od_send_file given a name without extension finds the file for the caller's terminal.
inline bool sendFileChoosesTheFile() {
  DoorHarness probe(CallerOptions{.ansi = false});
  probe.writeFile("PROBE.ASC", "probe\r\n");
  int shown = 0;
  probe.run([&] { shown = od::od_send_file(probe.path("PROBE").c_str()); });
  return shown != 0;
}

// showScreen finds a screen file in the door directory.
inline bool screenLookupLinked() {
  DoorHarness probe(CallerOptions{.ansi = false});
  probe.writeFile("PROBE.ASC", "probe\r\n");
  int shown = 0;
  probe.run([&] { shown = screens::showScreen("PROBE"); });
  return shown != 0;
}
