// What a clean channel (no telnet) must hand the door for the bytes a caller sent: each Enter
// form (CR, CR LF, CR NUL, LF) as one CR, NUL dropped, every other byte as it came.
#pragma once

#include <string>

inline std::string cleanChannel(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r') {
      out += '\r';
      if (i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == '\0')) ++i;
    } else if (c == '\n') {
      out += '\r';
    } else if (c != '\0') {
      out += c;
    }
  }
  return out;
}
