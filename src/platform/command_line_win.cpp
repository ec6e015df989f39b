// GetCommandLineW split by CommandLineToArgvW, each argument in UTF-8.
#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/handles_win.h"

namespace platform {

std::vector<std::string> commandArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(win::utf8Text(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace platform
