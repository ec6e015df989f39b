// The kit's own command-line options, parsed from the argument list without side effects.
//
//   -N n   node number          -L     local mode (the sysop at the console)
//   -D p   drop file, or the directory holding it
//   -P d   door directory       -H n   inherited socket handle
//   -E e   the caller's encoding: AUTO, CP437 or UTF8 (any other value is kept in badEncoding,
//          and od_init refuses to start)
//   -?     the list of options
//
// Options start with '-' or '/', in any case, the value attached or as the next argument
// (-N1, -N 1, /n 1). Because '/' also starts every absolute path on Linux, a '/' option takes
// an attached value only when it is a number (/N1), never a path. Anything that is not one of
// these options (mode words such as MAINTAIN or BINKLEY, paths) is left for the program.
#pragma once

#include <string>
#include <vector>

#include "doorkit/session/control.h"

namespace od::kit {

struct CommandLine {
  int node = 0;          // 0: not given
  bool local = false;
  std::string dropPath;
  std::string doorDir;
  int socketHandle = -1; // -1: not given
  Encoding encoding = Encoding::Auto;  // Auto: not given
  std::string badEncoding;             // a value of -E that names no encoding
  bool showHelp = false;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text -? prints.
std::string commandLineHelp();

}  // namespace od::kit
