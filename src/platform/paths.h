// The door directory and the one helper that forms every file name inside it.
//
// Names keep their upper-case form as the door writes them; a backslash in a name is the path
// separator and becomes '/'. Finding an existing file is case-insensitive (findFileNoCase), as
// directory search was on the systems the file formats come from.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The separator this build forms names with: '/', on Windows '\\'.
extern const char kPathSeparator;

// "" (the working directory) or a directory ending in '/'.
void setDoorDir(std::string dir);
const std::string& doorDir();
// doorDir() + name, with '\' turned into '/'.
std::string doorPath(std::string_view name);

// Where the last directory separator of path is ('/'; on Windows also '\\' and a drive's ':'),
// std::string::npos when it has none: the name starts after it.
std::size_t lastSeparator(std::string_view path);

// True for a device name of Windows (CON, NUL, AUX, PRN, COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$,
// CLOCK$), with or without an extension: a name that opens a device there wherever it stands.
bool isDeviceName(std::string_view name);

// Windows: false for a device name, which is no file of the door.
bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);
bool makeDirectory(const std::string& path);
bool removeFile(const std::string& path);
// The size of the regular file path names (a link followed), -1 when it names none.
long long regularFileSize(const std::string& path);
// True for a regular file named directly, not through a symbolic link (or, on Windows, any
// other reparse point).
bool isPlainFile(const std::string& path);
// path as a library that opens files itself takes it: on Windows the UTF-8 of the long-name
// form (libzip reads UTF-8 and calls the wide functions); path itself elsewhere.
std::string libraryFileName(const std::string& path);
// path made absolute against the working directory, "." and ".." resolved; path itself when
// that fails.
std::string absolutePath(const std::string& path);
// The name of an existing entry of dir that equals name ignoring case, as a full path; the exact
// name wins when present. "" when there is none.
std::string findFileNoCase(const std::string& dir, std::string_view name);

}  // namespace platform
