// Windows only: the handle under a C runtime descriptor, the error of the last Windows call as
// errno, and names in the system's own form. Included by the *_win.cpp files alone.
#pragma once

#include <string>

namespace platform::win {

// The Windows handle of a C runtime descriptor (as a void*, so callers need no windows.h);
// nullptr when fd is not open.
void* handleOf(int fd);
// errno for GetLastError(): a sharing violation or lock violation is EACCES (the busy case of
// the lock step), a missing file ENOENT, an existing one EEXIST, a full disk ENOSPC.
int errnoOfLastError();
// '/' turned into '\'.
std::string nativePath(std::string path);
// Set by the console's close and log-off events, and waited on beside the caller's input, so a
// wait ends as soon as the door must go (a void* HANDLE).
void* hangUpEvent();

}  // namespace platform::win
