// Reading the door configuration file.
#include "doorkit/session/config_file.h"

#include "platform/file_contents.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "doorkit/session/encoding_name.h"
#include "platform/compare_nocase.h"

namespace od::kit {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool same(const std::string& a, const char* b) { return platform::compareNoCase(a.c_str(), b) == 0; }

// A count of seconds: none below 0, and a digit run past what an int holds is the largest.
int seconds(const std::string& text) {
  return static_cast<int>(std::clamp<long>(std::strtol(text.c_str(), nullptr, 10), 0, INT_MAX));
}

}  // namespace

std::vector<ConfigLine> parseConfigText(std::string_view text) {
  std::vector<ConfigLine> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (raw.size() > kMaxConfigLine) raw = raw.substr(0, kMaxConfigLine);
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == ';') continue;
    std::size_t split = 0;
    while (split < line.size() && !isBlank(line[split])) ++split;
    lines.push_back({std::string(line.substr(0, split)), std::string(trim(line.substr(split)))});
  }
  return lines;
}

std::vector<std::string> applyConfigLines(const std::vector<ConfigLine>& lines, ODControl& control) {
  std::vector<std::string> notes;
  for (const ConfigLine& line : lines) {
    if (same(line.keyword, "SysopName")) control.sysopName = line.value;
    else if (same(line.keyword, "SystemName")) control.systemName = line.value;
    else if (same(line.keyword, "BBSDir")) control.bbsDir = line.value;
    else if (same(line.keyword, "DisableLogging")) control.loggingDisabled = true;
    else if (same(line.keyword, "InactivityTimeout")) control.inactivitySeconds = seconds(line.value);
    else if (same(line.keyword, "Encoding")) {
      // A name mistyped would otherwise leave the caller's terminal to be asked without a word.
      if (!parseEncodingName(line.value, control.encodingSetting)) {
        control.encodingSetting = Encoding::Auto;
        notes.push_back(line.keyword + " \"" + line.value + "\" names no encoding (" + kEncodingNames +
                        "): Auto is used, the caller's terminal is asked");
      }
    } else if (control.configCallback) control.configCallback(line.keyword, line.value);
  }
  return notes;
}

bool isConfigText(const std::string& keyword) { return same(keyword, "SysopName") || same(keyword, "SystemName"); }

bool applyConfigFile(const std::string& path, ODControl& control, std::vector<std::string>& notes,
                     std::string (*textOf)(std::string_view bytes)) {
  std::string text;
  if (!platform::readRegularFile(path, text)) return false;
  std::vector<ConfigLine> lines = parseConfigText(text);
  if (textOf)
    for (ConfigLine& line : lines)
      if (isConfigText(line.keyword)) line.value = textOf(line.value);
  for (std::string& note : applyConfigLines(lines, control)) notes.push_back(std::move(note));
  return true;
}

}  // namespace od::kit
