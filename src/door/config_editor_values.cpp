// Reading the editor's values out of ZAB_KS.CFG's text and writing the file's text for them.
#include "door/config_editor_values.h"

#include "common/config_text.h"
#include "doorkit/session/config_file.h"
#include "doorkit/terminal/cp437.h"

namespace door {
namespace {

using config::equalsNoCase;

struct TextKeyword {
  const char* keyword;
  std::string ConfigValues::*field;
};

// Both spellings of the daily limit are the one item, as they are for the door.
constexpr TextKeyword kTextKeywords[] = {
    {"SysopName", &ConfigValues::sysopName},   {"SystemName", &ConfigValues::bbsName},
    {"BBSDir", &ConfigValues::dropFileDir},    {"MaxGames", &ConfigValues::maxGames},
    {"MAX_GAMES", &ConfigValues::maxGames},    {"Length", &ConfigValues::tournamentLength},
    {"League", &ConfigValues::leagueId},       {"ThisBBSAddress", &ConfigValues::netmailAddress},
    {"NetMailDir", &ConfigValues::netmailDir}, {"InboundDir", &ConfigValues::inboundDir},
    {"TotalNodes", &ConfigValues::totalNodes}, {"BSOOutbound", &ConfigValues::bsoOutbound},
    {"Encoding", &ConfigValues::encoding},
};

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Takes one line into values; false when no field stands for it.
bool readLine(std::string_view line, ConfigValues& values) {
  // The commented-out logging line is the editor's own way of writing "logging on".
  if (equalsNoCase(withoutBlanks(line), ";DisableLogging")) return true;
  std::vector<od::kit::ConfigLine> parsed = od::kit::parseConfigText(line);
  if (parsed.empty()) return false;  // a comment
  const std::string& keyword = parsed.front().keyword;
  // A name a UTF-8 editor wrote is kept in code page 437, as the door reads it and as it is
  // typed at the editor; a line in code page 437 already stays byte for byte, and so do paths.
  const std::string value = od::kit::isConfigText(keyword) ? od::kit::utf8TextToCp437(parsed.front().value)
                                                            : parsed.front().value;
  for (const TextKeyword& text : kTextKeywords) {
    if (equalsNoCase(keyword, text.keyword)) {
      values.*text.field = value;
      return true;
    }
  }
  // The kit turns logging off for a DisableLogging line whatever follows the word.
  if (equalsNoCase(keyword, "DisableLogging")) values.useLogging = false;
  else if (equalsNoCase(keyword, "Crash")) values.crash = equalsNoCase(value, "Yes");
  else if (equalsNoCase(keyword, "Hold")) values.hold = equalsNoCase(value, "Yes");
  else if (equalsNoCase(keyword, "EraseOnSend")) values.eraseOnSend = !equalsNoCase(value, "No");
  else return false;
  return true;
}

const char* yesNo(bool flag) { return flag ? "Yes" : "No"; }

}  // namespace

ConfigValues readConfigValues(std::string_view text) {
  ConfigValues values;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (withoutBlanks(line).empty()) continue;
    if (!readLine(line, values)) values.otherLines.emplace_back(line);
  }
  return values;
}

std::string formatConfigFile(const ConfigValues& values) {
  const std::string lines[] = {
      "SysopName " + values.sysopName,
      "SystemName " + values.bbsName,
      "BBSDir " + values.dropFileDir,
      "MaxGames " + values.maxGames,
      "Length " + values.tournamentLength,
      "League " + values.leagueId,
      "ThisBBSAddress " + values.netmailAddress,
      "NetMailDir " + values.netmailDir,
      values.useLogging ? ";DisableLogging" : "DisableLogging",
      std::string("Crash ") + yesNo(values.crash),
      std::string("Hold ") + yesNo(values.hold),
      std::string("EraseOnSend ") + yesNo(values.eraseOnSend),
      "InboundDir " + values.inboundDir,
      "TotalNodes " + values.totalNodes,
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (!values.bsoOutbound.empty()) text += "BSOOutbound " + values.bsoOutbound + "\r\n";
  if (!values.encoding.empty() && !equalsNoCase(values.encoding, "Auto")) text += "Encoding " + values.encoding + "\r\n";
  for (const std::string& line : values.otherLines) text += line + "\r\n";
  return text;
}

}  // namespace door
