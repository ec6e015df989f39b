// What a caller reads in the bytes the door sent: the text with the ANSI sequences (colours,
// cursor moves) taken out, so a line that changes colour midway can be searched as one text. A
// move to the right reads as the blanks it passes over, since the door moves over cells that
// already show a blank instead of sending it again.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

inline std::string shownText(std::string_view sent) {
  std::string text;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] != '\x1b' || i + 1 >= sent.size() || sent[i + 1] != '[') {
      text.push_back(sent[i]);
      continue;
    }
    const std::size_t from = i + 2;
    std::size_t end = from;
    while (end < sent.size() && !(sent[end] >= '@' && sent[end] <= '~')) ++end;
    if (end < sent.size() && sent[end] == 'C') {
      const long count = end == from ? 1 : std::atol(std::string(sent.substr(from, end - from)).c_str());
      text.append(static_cast<std::size_t>(count > 0 ? count : 1), ' ');
    }
    i = end;
  }
  return text;
}

inline int countIn(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}
