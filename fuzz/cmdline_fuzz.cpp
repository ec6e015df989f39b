// The command line from the fuzzer's bytes, NUL-separated arguments: the kit's options and the
// program's mode words. What must hold: numbers are whole digit runs that never wrap (the node
// and handle are never negative); an option value after '/' is never a path; the mode word
// counts only as a whole argument and wins by its rank, not its position.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "door/run_mode.h"
#include "doorkit/session/cmdline.h"
#include "fuzz_check.h"

namespace {

bool sameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(arg);

  const od::kit::CommandLine line = od::kit::parseCommandLine(args);
  FUZZ_CHECK(line.node >= 0, "node never negative");
  FUZZ_CHECK(line.socketHandle >= -1, "socket handle -1 or a number");
  for (const std::string* value : {&line.dropPath, &line.doorDir}) {
    if (value->empty()) continue;
    bool given = false;  // the value is an argument, or the attached tail of one
    for (const std::string& a : args)
      given = given || a == *value || (a.size() > 2 && a.compare(2, std::string::npos, *value) == 0);
    FUZZ_CHECK(given, "a path value comes from the command line");
  }

  const door::RunChoice choice = door::chooseRunMode(args);
  if (choice.mode != door::RunMode::Door) {
    bool found = false;
    for (const std::string& a : args) found = found || sameNoCase(a, door::runModeWord(choice.mode));
    FUZZ_CHECK(found, "a mode comes from a whole argument");
  }
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  FUZZ_CHECK(door::chooseRunMode(reversed).mode == choice.mode, "the mode does not depend on the order");
  bool binkley = false;
  for (const std::string& a : args) binkley = binkley || sameNoCase(a, "BINKLEY");
  FUZZ_CHECK(choice.binkley == binkley, "BINKLEY is a whole argument");
  return 0;
}
