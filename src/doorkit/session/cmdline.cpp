// Parsing of the kit's command-line options.
#include "doorkit/session/cmdline.h"

#include "platform/paths.h"

#include <cctype>

#include "doorkit/session/encoding_name.h"

namespace od::kit {
namespace {

bool allDigits(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (unsigned char c : text)
    if (!std::isdigit(c)) return false;
  return true;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) continue;
    bool slash = arg[0] == '/';
    char option = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
    std::string attached = arg.substr(2);

    if (option == '?' || option == 'L') {
      if (!attached.empty()) continue;
      if (option == '?') line.showHelp = true;
      else line.local = true;
      continue;
    }
    if (option != 'N' && option != 'H' && option != 'D' && option != 'P' && option != 'E') continue;
    bool numeric = option == 'N' || option == 'H';
    if (slash && !attached.empty() && !(numeric && allDigits(attached))) continue;  // a path

    std::string value = attached;
    if (value.empty()) {
      if (i + 1 >= args.size()) continue;
      value = args[++i];
    }
    switch (option) {
      case 'N':
        if (allDigits(value)) line.node = std::stoi(value);
        break;
      case 'H':
        if (allDigits(value)) line.socketHandle = std::stoi(value);
        break;
      case 'D': line.dropPath = value; break;
      case 'P': line.doorDir = value; break;
      case 'E':
        if (!parseEncodingName(value, line.encoding)) line.badEncoding = value;
        break;
    }
  }
  return line;
}

std::string commandLineHelp() {
  return "Door options (start with - or /, in any case):\n"
         "  -N n     node number\n"
         "  -L       local mode: play at this console, no drop file\n"
         "  -D path  drop file (DOOR32.SYS, DOOR.SYS or DORINFOx.DEF) or its directory\n"
         "  -P dir   door directory holding the door's data files\n"
         "  -H n     socket handle of the caller's connection\n"
         "  -E enc   the caller's character encoding: AUTO (ask the terminal), CP437 or UTF8\n"
         "  -?       this list\n"
         "A value follows its option or is attached to it (-N 1, -N1, " +
         std::string(platform::kPathSeparator == '\\' ? "-DC:\\BBS\\NODE1" : "-D/bbs/node1") +
         ");\n"
         "after / only a number is attached (/N1), so that a path is never an option.\n";
}

}  // namespace od::kit
