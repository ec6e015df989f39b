// The door configuration file: one setting per line, "keyword blanks value"; lines starting
// with ';' are comments; keywords compare ignoring case; CR LF or LF line ends.
//
// The kit keeps the keywords it knows (SysopName, SystemName, BBSDir, DisableLogging,
// InactivityTimeout in seconds, 0 for none, Encoding Auto, CP437 or UTF8, any other value
// taken as Auto and said in the log) and hands every other line, in file order, to the
// program's configuration callback. parseConfigText works on text; applyConfigFile reads the
// file and applies it. A missing file is no error: everything keeps its value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doorkit/session/control.h"

namespace od::kit {

// Longer lines are cut here.
constexpr std::size_t kMaxConfigLine = 255;

struct ConfigLine {
  std::string keyword;
  std::string value;  // the rest of the line without its leading and trailing blanks
};

std::vector<ConfigLine> parseConfigText(std::string_view text);

// Kit keywords into control, all others to control.configCallback. Returns a line for the log
// about each kit keyword whose value could not be taken.
std::vector<std::string> applyConfigLines(const std::vector<ConfigLine>& lines, ODControl& control);

// True for the keywords whose values are texts shown to callers (the sysop's and the BBS's
// names), not paths or numbers: the ones a UTF-8 editor's letters are taken into code page 437
// for. A path stays the bytes the file system knows it by.
bool isConfigText(const std::string& keyword);
// Reads and applies the file at path, the log's lines about it added to notes; false when it
// could not be read (missing: nothing done). textOf, when given, turns the value of each text
// keyword into the text to apply (the kit takes names a UTF-8 editor wrote into code page 437
// with it).
bool applyConfigFile(const std::string& path, ODControl& control, std::vector<std::string>& notes,
                     std::string (*textOf)(std::string_view bytes) = nullptr);

}  // namespace od::kit
