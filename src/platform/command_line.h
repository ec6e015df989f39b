// The program's arguments as the door reads them: UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name. POSIX: argv as it is. Windows: the process's own
// wide-character command line in UTF-8 (argv holds it in the ANSI code page, which loses every
// letter outside it).
std::vector<std::string> commandArguments(int argc, char** argv);

}  // namespace platform
