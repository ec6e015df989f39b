// The values the sysop's configuration editor works on, and the text of ZAB_KS.CFG they come
// from and go back into. Pure code: text in, values out, and the reverse.
//
// The editor writes the file as fourteen lines in a fixed order, each "keyword value" (the
// logging line is "DisableLogging" or the comment ";DisableLogging"), with CR LF line ends:
//
//   SysopName  SystemName  BBSDir  MaxGames  Length  League  ThisBBSAddress  NetMailDir
//   [;]DisableLogging  Crash  Hold  EraseOnSend  InboundDir  TotalNodes
//
// and after them BSOOutbound only while a binkd-style outbound is named, and Encoding only while
// the callers' encoding is set to anything but Auto (the kit's default), so that a file written
// before either existed comes back as it was.
//
// Reading goes by keyword (ignoring case, the last of a repeated keyword winning), the way the
// door itself reads the file, so a file that was edited by hand, has comments at the top or
// holds its lines in another order still shows every value in its own item. A keyword the file
// lacks shows its default. Every line that is none of the fourteen (comments, the kit's other
// keywords such as InactivityTimeout) is kept and written back after them, so saving loses
// nothing the sysop wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace door {

// The closing separator of every directory the editor stores: the build's own.
inline const char kDirectorySeparator = platform::kPathSeparator;
// A default folder of this build: a Linux system's, or a Windows BBS's and FidoNet mailer's.
inline std::string defaultFolder(const char* posix, const char* windows) {
  return platform::kPathSeparator == '\\' ? windows : posix;
}

struct ConfigValues {
  std::string sysopName = "No Name";                       // SysopName
  std::string bbsName = "No Board";                        // SystemName
  std::string dropFileDir = defaultFolder("/bbs/", "C:\\BBS\\");  // BBSDir
  bool useLogging = true;                                  // ;DisableLogging (Yes) or DisableLogging (No)
  std::string totalNodes = "1";                            // TotalNodes (only the editor uses it)
  std::string maxGames = "5";                              // MaxGames
  std::string tournamentLength = "0";                      // Length
  std::string leagueId = "00";                             // League
  std::string netmailAddress = "1:1/0";                    // ThisBBSAddress
  std::string inboundDir = defaultFolder("/var/spool/ftn/inbound/", "C:\\FD\\inbound\\");  // InboundDir
  std::string netmailDir = defaultFolder("/var/spool/ftn/netmail/", "C:\\FD\\NETMAIL\\");  // NetMailDir
  bool crash = false;                                      // Crash
  bool hold = false;                                       // Hold
  bool eraseOnSend = true;                                 // EraseOnSend
  std::string bsoOutbound;                                 // BSOOutbound (empty: netmail)
  std::string encoding = "Auto";                           // Encoding: Auto, CP437 or UTF8
  // Lines of the file that none of the fields above stands for, in their order, without line
  // ends; blank lines are dropped.
  std::vector<std::string> otherLines;
};

// The values the text holds. Values are kept whole as the file has them (the door applies its
// own limits when it reads them), so an item the sysop does not change is written back as it was.
// Crash and Hold are Yes only for the value "Yes", EraseOnSend is No only for "No" (any case).
ConfigValues readConfigValues(std::string_view text);

// The whole file for these values: the fourteen lines (and the BSO outbound and the encoding
// when set), then otherLines, each ending in CR LF.
std::string formatConfigFile(const ConfigValues& values);

}  // namespace door
