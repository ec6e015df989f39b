// Drop-file parsing and lookup.
#include "doorkit/session/dropfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/compare_nocase.h"
#include "platform/paths.h"

namespace od::kit {
namespace {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // A NUL ends the text, as it would for a BBS written in C: the names the door keeps must read
    // the same as std::string and as C string, or a name of NULs would pass for a caller.
    line = line.substr(0, line.find('\0'));
    if (line.size() > kMaxDropLine) line = line.substr(0, kMaxDropLine);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    lines.emplace_back(line);
  }
  return lines;
}

// Line n (from 1), or "" when the file is shorter.
const std::string& line(const std::vector<std::string>& lines, std::size_t n) {
  static const std::string kNone;
  return n >= 1 && n <= lines.size() ? lines[n - 1] : kNone;
}

// The leading number of a line, or fallback when it has none.
int number(const std::string& text, int fallback) {
  const char* p = text.c_str();
  char* end = nullptr;
  long value = std::strtol(p, &end, 10);
  if (end == p) return fallback;
  return static_cast<int>(std::clamp<long>(value, -1000000, 1000000));
}

int clampTimeLeft(int minutes) { return std::clamp(minutes, kMinTimeLeft, kMaxTimeLeft); }

std::string joinName(const std::string& first, const std::string& last) {
  // Some BBS packages repeat a one-word name as the last name.
  if (last.empty() || platform::compareNoCase(first.c_str(), last.c_str()) == 0) return first;
  if (first.empty()) return last;
  return first + " " + last;
}

DropInfo parseDoor32(const std::vector<std::string>& lines) {
  DropInfo info;
  int comm = number(line(lines, 1), 0);
  info.comm = comm == 2 ? CommType::Socket : comm == 1 ? CommType::Serial : CommType::Local;
  int handle = number(line(lines, 2), -1);
  // Type 2 with no usable handle: the BBS really hands the caller over on stdio.
  if (info.comm == CommType::Socket && handle <= 0) info.comm = CommType::Local;
  if (info.comm == CommType::Socket) info.socketHandle = handle;
  info.realName = line(lines, 6);
  info.userName = line(lines, 7).empty() ? info.realName : line(lines, 7);
  info.timeLeftMinutes = clampTimeLeft(number(line(lines, 9), 60));
  switch (number(line(lines, 10), 0)) {
    case 1: info.ansi = true; break;
    case 2: info.ansi = info.avatar = true; break;  // AVATAR terminals understand ANSI too
    case 3: info.ansi = info.rip = true; break;     // RIP text output is ANSI
    case 4: info.ansi = true; break;
  }
  info.node = std::max(0, number(line(lines, 11), 0));
  return info;
}

DropInfo parseDoorSys(const std::vector<std::string>& lines) {
  DropInfo info;
  const std::string& port = line(lines, 1);
  info.comm = platform::compareNoCase(port.c_str(), "COM0", 4) == 0 || port.empty() ? CommType::Local : CommType::Serial;
  info.node = std::max(0, number(line(lines, 4), 0));
  info.userName = info.realName = line(lines, 10);
  int minutes = number(line(lines, 19), -1);
  if (minutes < 0) {
    int seconds = number(line(lines, 18), -1);
    minutes = seconds < 0 ? 60 : seconds / 60;
  }
  info.timeLeftMinutes = clampTimeLeft(minutes);
  const std::string& graphics = line(lines, 20);
  if (platform::compareNoCase(graphics.c_str(), "GR") == 0) info.ansi = true;
  else if (platform::compareNoCase(graphics.c_str(), "RIP") == 0) info.ansi = info.rip = true;
  info.sysopName = line(lines, 35);
  return info;
}

DropInfo parseDorInfo(const std::vector<std::string>& lines) {
  DropInfo info;
  info.bbsName = line(lines, 1);
  info.sysopName = joinName(line(lines, 2), line(lines, 3));
  const std::string& port = line(lines, 4);
  std::string portNumber = platform::compareNoCase(port.c_str(), "COM", 3) == 0 ? port.substr(3) : port;
  info.comm = number(portNumber, 0) == 0 ? CommType::Local : CommType::Serial;
  info.userName = info.realName = joinName(line(lines, 7), line(lines, 8));
  info.ansi = number(line(lines, 10), 0) >= 1;
  info.timeLeftMinutes = clampTimeLeft(number(line(lines, 12), 60));
  return info;
}

bool sameNameNoCase(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && platform::compareNoCase(name.data(), wanted.data(), name.size()) == 0;
}

std::string baseName(const std::string& path) {
  std::size_t slash = platform::lastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirName(const std::string& path) {
  std::size_t slash = platform::lastSeparator(path);
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

std::string dorinfoName(int node) {
  if (node >= 10 && node <= 35) return std::string("DORINFO") + static_cast<char>('A' + node - 10) + ".DEF";
  return "DORINFO" + std::to_string(node) + ".DEF";
}

DropLocation searchDirectory(const std::string& dir, int node) {
  std::vector<std::string> names = {"DOOR32.SYS", "DOOR.SYS"};
  if (node > 1) {
    names.push_back("DORINFO" + std::to_string(node) + ".DEF");
    if (node >= 10) names.push_back(dorinfoName(node));
  }
  names.push_back("DORINFO1.DEF");
  for (const std::string& name : names) {
    std::string found = platform::findFileNoCase(dir, name);
    if (found.empty() || platform::directoryExists(found)) continue;
    DropLocation location{found, DropFormat::Door32};
    dropFormatFromName(name, location.format);
    return location;
  }
  return {};
}

}  // namespace

DropResult parseDropFile(DropFormat format, std::string_view text) {
  std::vector<std::string> lines = splitLines(text);
  DropResult result;
  switch (format) {
    case DropFormat::Door32: result.info = parseDoor32(lines); break;
    case DropFormat::DoorSys: result.info = parseDoorSys(lines); break;
    case DropFormat::DorInfo: result.info = parseDorInfo(lines); break;
  }
  if (result.info.userName.empty()) {
    result.error = "the drop file names no caller";
    return result;
  }
  result.ok = true;
  return result;
}

bool dropFormatFromName(std::string_view fileName, DropFormat& format) {
  if (sameNameNoCase(fileName, "DOOR32.SYS")) {
    format = DropFormat::Door32;
    return true;
  }
  if (sameNameNoCase(fileName, "DOOR.SYS")) {
    format = DropFormat::DoorSys;
    return true;
  }
  if (fileName.size() >= 12 && platform::compareNoCase(fileName.data(), "DORINFO", 7) == 0 &&
      platform::compareNoCase(fileName.data() + fileName.size() - 4, ".DEF", 4) == 0) {
    format = DropFormat::DorInfo;
    return true;
  }
  return false;
}

int nodeFromDorinfoName(std::string_view fileName) {
  if (fileName.size() < 12) return 0;
  std::string middle(fileName.substr(7, fileName.size() - 11));
  if (middle.size() == 1 && std::isalpha(static_cast<unsigned char>(middle[0])))
    return std::toupper(static_cast<unsigned char>(middle[0])) - 'A' + 10;
  return std::all_of(middle.begin(), middle.end(), [](unsigned char c) { return std::isdigit(c); })
             ? number(middle, 0)  // a digit run of any length, held in range
             : 0;
}

DropLocation findDropFile(const std::string& dropPath, const std::string& bbsDir,
                          const std::string& doorDir, int node) {
  if (!dropPath.empty()) {
    if (platform::directoryExists(dropPath)) return searchDirectory(dropPath, node);
    // A device name (CON, NUL, ...) is no drop file, here as on Windows, where it opens the device.
    if (platform::isDeviceName(baseName(dropPath))) return {};
    // A named file, found ignoring the case of its name, under the name it really has.
    std::string found = platform::findFileNoCase(dirName(dropPath), baseName(dropPath));
    if (found.empty() && platform::fileExists(dropPath)) found = dropPath;
    if (found.empty()) return {};
    DropLocation location{found, DropFormat::Door32};
    if (!dropFormatFromName(baseName(found), location.format)) location.format = DropFormat::Door32;
    return location;
  }
  if (!bbsDir.empty()) {
    DropLocation location = searchDirectory(bbsDir, node);
    if (!location.path.empty()) return location;
  }
  return searchDirectory(doorDir, node);
}

}  // namespace od::kit
