// Mode words and BINKLEY, taken only as whole arguments.
#include <gtest/gtest.h>

#include "door/run_mode.h"

using door::RunMode;

TEST(RunMode, ChosenFromWholeArgumentsInPrecedenceOrder) {
  struct Case {
    std::vector<std::string> args;
    RunMode mode;
    bool binkley;
  } cases[] = {
      {{"-N", "1"}, RunMode::Door, false},
      {{"MAINTAIN"}, RunMode::Maintain, false},
      {{"outbound", "binkley"}, RunMode::Outbound, true},
      {{"BinKley", "-n2", "Inbound"}, RunMode::Inbound, true},
      // Two mode words: the first in the order CONFIG ROUTE BULLETINS INBOUND OUTBOUND SENDALL
      // MAINTAIN RESET DELETE wins, wherever they stand.
      {{"DELETE", "ROUTE"}, RunMode::Route, false},
      {{"RESET", "MAINTAIN"}, RunMode::Maintain, false},
      {{"sendall", "config"}, RunMode::Config, false},
      {{"BULLETINS", "INBOUND"}, RunMode::Bulletins, false},
      // A drop-file path holding a mode word is no mode word.
      {{"-D", "/bbs/config/door32.sys", "-N", "1"}, RunMode::Door, false},
      {{"-D", "/bbs/inbound/reset/DOOR32.SYS"}, RunMode::Door, false},
      {{"-D/bbs/binkley/door.sys"}, RunMode::Door, false},
  };
  for (const Case& c : cases) {
    door::RunChoice choice = door::chooseRunMode(c.args);
    std::string label = c.args.empty() ? "" : c.args.front();
    EXPECT_EQ(choice.mode, c.mode) << label;
    EXPECT_EQ(choice.binkley, c.binkley) << label;
  }
}
