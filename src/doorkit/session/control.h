// The kit's control record, od_control: what the program tells the kit before od_init, and
// what the kit learned from the command line, the drop file and the configuration file. The
// parts of the kit below its od_* face read and fill it here; the program sees it through od.h.
#pragma once

#include <functional>
#include <string>

namespace od {

// Box characters, in the kit's order: upper-left, top, upper-right, left, lower-left,
// lower-right, bottom, right.
enum BoxChar { BoxUpperLeft, BoxTop, BoxUpperRight, BoxLeft, BoxLowerLeft, BoxLowerRight, BoxBottom, BoxRight };

// The character encoding of the caller's terminal: code page 437, UTF-8, or Auto, found out by
// asking the terminal at the start of an ANSI session.
enum class Encoding { Auto, Cp437, Utf8 };

// The kit's control record: settings the program writes before od_init, and what the kit
// learned from the command line, drop file and configuration file.
struct ODControl {
  // --- Written by the program before od_init ---
  std::string progName;       // "Kestrova v1.30": banners, menus, status line
  std::string progVersion;
  std::string progCopyright;  // the one-line notice
  std::string configFile;     // door configuration file name, relative to the door directory
  std::string logFile;        // log file name, relative to the door directory
  // Called once for every configuration line whose keyword the kit does not know, in file order.
  std::function<void(const std::string& keyword, const std::string& value)> configCallback;
  // Called once by od_exit before the terminal is restored, whatever ended the run.
  std::function<void()> beforeExit;
  bool ripClearScreen = true;       // a RIP caller's screen clear also resets the RIP text window
  bool disableLocalNamePrompt = false;
  bool forceLocal = false;          // no caller: the local console only (batch modes, -L)
  int windowShowState = 1;          // the Windows build's show state; kept for the same sources

  // --- Written by the program after od_init ---
  std::string statusLine;
  unsigned char boxChars[8] = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC4, 0xB3};
  char colourPrefix = 0;            // single-character colour prefix; 0 = none
  bool clearOnExit = true;          // clear the screen when od_exit runs
  char colourChar = 0;              // the colour-code character of the message editor

  // --- Read by the program after od_init ---
  std::string userName;             // caller's name (DORINFO/DOOR.SYS name, DOOR32 alias if set)
  std::string userRealName;
  std::string systemName;           // the BBS's name
  std::string sysopName;
  std::string bbsDir;               // directory of the drop file (configuration keyword BBSDir)
  int node = 0;
  bool ansi = false;
  bool avatar = false;
  bool rip = false;
  int timeLeftMinutes = 60;
  int inactivitySeconds = 300;      // no key for this long ends the call
  bool loggingDisabled = false;     // configuration keyword DisableLogging
  Encoding encodingSetting = Encoding::Auto;  // configuration keyword Encoding
  // The session's encoding, chosen by od_init: true when the caller's terminal shows UTF-8 (the
  // screen model and every file stay code page 437; only the bytes on the line are UTF-8).
  bool utf8 = false;
  // A UTF-8 session whose terminal draws the characters of ambiguous East Asian width (box
  // lines, suits, blocks) two columns wide: those glyphs go as one-column ASCII stand-ins.
  bool narrowStandIns = false;
  std::string encodingNote;         // which encoding od_init chose and why, for the log

  // --- Set by od_parse_cmd_line ---
  bool localMode = false;           // -L
  std::string dropPath;             // -D: drop file or the directory holding it
  std::string doorDir;              // -P: door directory ("" = the working directory)
  int socketHandle = -1;            // -H: inherited socket
  Encoding encodingOption = Encoding::Auto;  // -E: Auto when not given
  std::string badEncodingOption;    // -E with no encoding's name: od_init refuses to start
};

extern ODControl od_control;

}  // namespace od
