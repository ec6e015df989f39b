// Drop files: what the BBS tells the door about the caller, in DOOR32.SYS, DOOR.SYS or
// DORINFOx.DEF form, and where to find the file.
//
// The parser is lenient, since real BBS packages bend the formats: LF-only lines, missing or
// extra lines, trailing blanks and over-long lines (cut) are all taken. It refuses only a file
// that names no caller.
#pragma once

#include <string>
#include <string_view>

namespace od::kit {

enum class DropFormat { Door32, DoorSys, DorInfo };

// How the caller is connected.
enum class CommType { Local, Serial, Socket };

// Longer drop-file lines are cut here.
constexpr std::size_t kMaxDropLine = 80;
// Time left is taken within this range of minutes.
constexpr int kMinTimeLeft = 1;
constexpr int kMaxTimeLeft = 1440;

struct DropInfo {
  std::string userName;    // DOOR32: the alias if there is one, else the real name
  std::string realName;
  std::string bbsName;     // "" when the file has none (DOOR32's line is the BBS software)
  std::string sysopName;   // "" when the file has none
  int node = 0;            // 0: not in the file
  bool ansi = false;
  bool avatar = false;
  bool rip = false;
  int timeLeftMinutes = 60;
  CommType comm = CommType::Local;
  int socketHandle = -1;   // > 0 only for a DOOR32 socket
};

struct DropResult {
  bool ok = false;
  std::string error;       // why not, one line
  DropInfo info;
};

DropResult parseDropFile(DropFormat format, std::string_view text);

// The drop-file format a file name stands for (DOOR32.SYS, DOOR.SYS, DORINFO*.DEF, any case);
// false when the name is none of them.
bool dropFormatFromName(std::string_view fileName, DropFormat& format);
// The node a DORINFO file name carries (DORINFO3.DEF is 3, DORINFOA.DEF is 10); 0 when none.
int nodeFromDorinfoName(std::string_view fileName);

struct DropLocation {
  std::string path;        // "" when none was found
  DropFormat format = DropFormat::Door32;
};

// Finds the drop file. dropPath (-D) names the file or its directory; without it bbsDir, then
// doorDir are searched for DOOR32.SYS, DOOR.SYS, DORINFO<node>.DEF and DORINFO1.DEF in that
// order, names compared ignoring case.
DropLocation findDropFile(const std::string& dropPath, const std::string& bbsDir,
                          const std::string& doorDir, int node);

}  // namespace od::kit
