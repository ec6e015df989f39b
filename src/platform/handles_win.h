// Windows only: the handle under a C runtime descriptor, the error of the last Windows call as
// errno, and names in the system's own form. Included by the *_win.cpp files alone.
//
// The door's names are UTF-8 everywhere above the platform layer; the Windows files of the
// platform call only the wide-character (...W) functions, and these helpers are the one place
// where a name changes between UTF-8 and UTF-16.
#pragma once

#include <string>

namespace platform::win {

// The Windows handle of a C runtime descriptor (as a void*, so callers need no windows.h);
// nullptr when fd is not open.
void* handleOf(int fd);
// errno for GetLastError(): a sharing violation or lock violation is EACCES (the busy case of
// the lock step), a missing file ENOENT, an existing one EEXIST, a full disk ENOSPC.
int errnoOfLastError();
// True when the last failed call met a file that another process has deleted but still holds
// open (Windows reports it as "access denied"): the busy case, gone once the holder lets go.
bool lastErrorIsDeletePending();
// True when the last failed MoveFileEx onto target met a file another process holds (Windows
// before 10 refuses to replace an open file, with "access denied" or a sharing violation):
// target is then a plain, writable file, or a deleted one still held.
bool replaceRefusedWhileHeld(const std::wstring& target);
// '/' turned into '\'.
std::string nativePath(std::string path);
// UTF-16 of UTF-8 text; text that is not valid UTF-8 (a name typed into a file by an editor of
// the ANSI code page) is read in the ANSI code page instead.
std::wstring wideText(const std::string& text);
// UTF-8 of UTF-16 text.
std::string utf8Text(const wchar_t* text);
std::string utf8Text(const std::wstring& text);
// The name as the wide-character file functions take it: nativePath, in UTF-16, and a long one
// (from 248 characters on, where CreateDirectory stops) made full and given the \\?\ prefix
// that lifts the 260-character limit (\\?\UNC\ for a share).
std::wstring widePath(const std::string& path);
// GetFullPathName of a wide name: absolute, "." and ".." resolved; empty when that fails.
std::wstring fullPath(const std::wstring& path);
// widePath as UTF-8, for libraries (libzip) that take UTF-8 names and call the wide functions.
std::string longPathUtf8(const std::string& path);
// Set by the console's close and log-off events, and waited on beside the caller's input, so a
// wait ends as soon as the door must go (a void* HANDLE).
void* hangUpEvent();

}  // namespace platform::win
