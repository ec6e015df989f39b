// What the sysop's console can show: whether its character set is UTF-8.
//
// Rule: only the environment of the run decides (LC_ALL, else LC_CTYPE, else LANG, the first
// one set and not empty); the program never changes its own locale.
#pragma once

namespace platform {

// True when the locale the program runs in names UTF-8.
bool localeIsUtf8();

}  // namespace platform
