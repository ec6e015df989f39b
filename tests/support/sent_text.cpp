#include "support/sent_text.h"

#include <cstdlib>

std::string sentText(std::string_view sent) {
  std::string out;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] != '\x1b' || i + 1 >= sent.size() || sent[i + 1] != '[') {
      out.push_back(sent[i]);
      continue;
    }
    const std::size_t from = i + 2;
    std::size_t end = from;
    while (end < sent.size() && !(sent[end] >= '@' && sent[end] <= '~')) ++end;
    if (end < sent.size() && sent[end] == 'C') {
      const long count = end == from ? 1 : std::atol(std::string(sent.substr(from, end - from)).c_str());
      out.append(static_cast<std::size_t>(count > 0 ? count : 1), ' ');
    }
    i = end;
  }
  return out;
}
