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

}  // namespace messages
