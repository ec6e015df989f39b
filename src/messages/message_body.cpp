// The message body buffer, quoting and the shown form of a body line.
#include "messages/message_body.h"

#include <cstring>

namespace messages {
namespace {

char g_body[kMessageBodySize];

}  // namespace

char* messageBody() { return g_body; }

void clearMessageBody() { std::memset(g_body, 0, sizeof g_body); }

std::string_view messageBodyText() { return std::string_view(g_body, strnlen(g_body, sizeof g_body)); }

std::string quoteBody(std::string_view body) {
  constexpr std::size_t kRoom = kMessageBodySize - 1;  // the NUL needs the last byte
  std::string quoted = ">";
  for (char c : body) {
    if (c == '\0') break;
    if (quoted.size() >= kRoom) break;
    quoted.push_back(c);
    if (c == '\n' && quoted.size() < kRoom) quoted.push_back('>');
  }
  if (quoted.size() > kRoom) quoted.resize(kRoom);
  return quoted;
}

std::string shownBodyLine(std::string_view line) {
  std::string shown(line);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') c = ' ';
    else if (byte < 32 || byte == 127) c = '?';
  }
  return shown;
}

std::vector<std::string_view> screenRowsOf(std::string_view line, std::size_t columns) {
  const std::size_t room = columns > 1 ? columns - 1 : 1;
  std::vector<std::string_view> rows;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t shown = 0;
    std::size_t at = start;
    std::size_t afterBlank = 0;  // where the row may break: after its last blank, 0 for none
    while (at < line.size()) {
      if (line[at] == '`') {
        const std::size_t close = line.find('`', at + 1);
        if (close != std::string_view::npos) {
          at = close + 1;
          continue;
        }
      }
      if (shown == room) break;
      ++shown;
      if (line[at++] == ' ') afterBlank = at;
    }
    const std::size_t end = at < line.size() && afterBlank > start ? afterBlank : at;
    rows.push_back(line.substr(start, end - start));
    start = end;
  }
  if (rows.empty()) rows.emplace_back(line);
  return rows;
}

}  // namespace messages
