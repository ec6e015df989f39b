// The test terminal's cursor-position answers.
#include "support/terminal_answers.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kRows = 25, kColumns = 80;
}  // namespace

int TerminalAnswers::number(std::size_t index, int missing) const {
  std::size_t at = 0;
  for (std::size_t i = 0; i < index; ++i) {
    at = params_.find(';', at);
    if (at == std::string::npos) return missing;
    ++at;
  }
  const int n = std::atoi(params_.c_str() + at);
  return n > 0 ? n : missing;
}

void TerminalAnswers::csi(char final) {
  if (final == 'H' || final == 'f') {
    row_ = std::clamp(number(0, 1), 1, kRows);
    column_ = std::clamp(number(1, 1), 1, kColumns);
  }
}

std::string TerminalAnswers::feed(std::string_view bytes) {
  std::string answers;
  for (unsigned char b : bytes) {
    switch (state_) {
      case Escape:
        state_ = b == '[' ? Csi : Text;
        params_.clear();
        continue;
      case Csi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = Text;
          if (b == 'n' && params_ == "6" && kind_ != AnsweringTerminal::Silent)
            answers += "\x1b[" + std::to_string(row_) + ";" + std::to_string(column_) + "R";
          else
            csi(static_cast<char>(b));
        } else {
          params_.push_back(static_cast<char>(b));
        }
        continue;
      case Text:
        break;
    }
    if (b == 0x1B) state_ = Escape;
    else if (b == '\r') column_ = 1;
    else if (b == '\n') row_ = std::min(row_ + 1, kRows);
    else if (b == '\b') column_ = std::max(column_ - 1, 1);
    else if (b == 0 || b == 7) continue;
    // A UTF-8 terminal draws one character for its lead byte and none for the bytes after it.
    else if (!(kind_ == AnsweringTerminal::Utf8 && b >= 0x80 && b <= 0xBF)) column_ = std::min(column_ + 1, kColumns);
  }
  return answers;
}
