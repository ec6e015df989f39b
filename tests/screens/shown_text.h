// What a caller reads in the bytes the door sent: the text with the ANSI sequences (colours,
// cursor moves) taken out, so a line that changes colour midway can be searched as one text.
#pragma once

#include <string>

inline std::string shownText(const std::string& sent) {
  std::string text;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '\x1b' && i + 1 < sent.size() && sent[i + 1] == '[') {
      i += 2;
      while (i < sent.size() && !(sent[i] >= '@' && sent[i] <= '~')) ++i;
      continue;
    }
    text.push_back(sent[i]);
  }
  return text;
}

inline int countIn(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}
