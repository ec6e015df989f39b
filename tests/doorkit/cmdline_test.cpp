// The kit's command-line options.
#include <gtest/gtest.h>

#include "doorkit/session/cmdline.h"

using od::kit::CommandLine;
using od::kit::parseCommandLine;

TEST(CommandLine, OptionsInTheirForms) {
  struct Case {
    std::vector<std::string> args;
    int node;
    bool local;
    std::string drop;
    std::string doorDir;
    int handle;
    bool help;
  } cases[] = {
      {{"-N", "3"}, 3, false, "", "", -1, false},
      {{"-N3"}, 3, false, "", "", -1, false},
      {{"/n", "4"}, 4, false, "", "", -1, false},
      {{"/N12"}, 12, false, "", "", -1, false},
      {{"-l"}, 0, true, "", "", -1, false},
      {{"/L", "-n2"}, 2, true, "", "", -1, false},
      {{"-D", "/bbs/node1/door32.sys"}, 0, false, "/bbs/node1/door32.sys", "", -1, false},
      {{"-d/bbs/node1"}, 0, false, "/bbs/node1", "", -1, false},
      {{"-P", "/srv/doors/ks", "-h", "7"}, 0, false, "", "/srv/doors/ks", 7, false},
      {{"-H5"}, 0, false, "", "", 5, false},
      {{"-?"}, 0, false, "", "", -1, true},
      {{"/?"}, 0, false, "", "", -1, true},
      // Not kit options: mode words, stray paths, unknown letters; all left alone.
      {{"MAINTAIN", "BINKLEY"}, 0, false, "", "", -1, false},
      {{"/home/bbs/door32.sys", "/nodes"}, 0, false, "", "", -1, false},
      {{"-X", "-Local"}, 0, false, "", "", -1, false},
      // A number option with no number, and an option at the end without its value.
      {{"-N", "x"}, 0, false, "", "", -1, false},
      {{"-D"}, 0, false, "", "", -1, false},
  };
  for (const auto& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    std::string label = c.args.front();
    EXPECT_EQ(line.node, c.node) << label;
    EXPECT_EQ(line.local, c.local) << label;
    EXPECT_EQ(line.dropPath, c.drop) << label;
    EXPECT_EQ(line.doorDir, c.doorDir) << label;
    EXPECT_EQ(line.socketHandle, c.handle) << label;
    EXPECT_EQ(line.showHelp, c.help) << label;
  }
}

TEST(CommandLine, TheCallersEncoding) {
  using od::Encoding;
  const struct {
    std::vector<std::string> args;
    Encoding encoding;
    const char* bad = "";
  } cases[] = {
      {{"-E", "UTF8"}, Encoding::Utf8},   {{"-eutf-8"}, Encoding::Utf8}, {{"/E", "cp437"}, Encoding::Cp437},
      {{"-E", "auto"}, Encoding::Auto},   {{"-E", "latin1"}, Encoding::Auto, "latin1"},  // kept for the refusal
      {{"-EKOI8"}, Encoding::Auto, "KOI8"},
      {{"/EUTF8"}, Encoding::Auto},       // after / only a number is attached
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.encoding, c.encoding) << c.args.front();
    EXPECT_EQ(line.badEncoding, c.bad) << c.args.front();
  }
}

TEST(CommandLine, SeparateValueIsConsumedOnce) {
  // "-D" takes the next argument even when it looks like a word of the program.
  CommandLine line = parseCommandLine({"-D", "INBOUND", "-N", "2", "OUTBOUND"});
  EXPECT_EQ(line.dropPath, "INBOUND");
  EXPECT_EQ(line.node, 2);
}
