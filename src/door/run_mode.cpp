// Mode words and the BINKLEY flag from the command line.
#include "door/run_mode.h"

#include <strings.h>

namespace door {
namespace {

struct ModeWord {
  const char* word;
  RunMode mode;
};

// In order of precedence.
constexpr ModeWord kModeWords[] = {
    {"CONFIG", RunMode::Config},     {"ROUTE", RunMode::Route},       {"BULLETINS", RunMode::Bulletins},
    {"INBOUND", RunMode::Inbound},   {"OUTBOUND", RunMode::Outbound}, {"SENDALL", RunMode::SendAll},
    {"MAINTAIN", RunMode::Maintain}, {"RESET", RunMode::Reset},       {"DELETE", RunMode::Delete},
};

bool hasWord(const std::vector<std::string>& args, const char* word) {
  for (const std::string& arg : args)
    if (::strcasecmp(arg.c_str(), word) == 0) return true;
  return false;
}

}  // namespace

RunChoice chooseRunMode(const std::vector<std::string>& args) {
  RunChoice choice;
  choice.binkley = hasWord(args, "BINKLEY");
  for (const ModeWord& m : kModeWords) {
    if (hasWord(args, m.word)) {
      choice.mode = m.mode;
      break;
    }
  }
  return choice;
}

const char* runModeWord(RunMode mode) {
  for (const ModeWord& m : kModeWords)
    if (m.mode == mode) return m.word;
  return "DOOR";
}

}  // namespace door
