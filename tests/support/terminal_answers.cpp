// The test terminal's cursor-position answers.
#include "support/terminal_answers.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kRows = 25, kColumns = 80;

// Unicode's ranges of ambiguous East Asian width that hold glyphs of code page 437.
constexpr struct {
  char32_t first, last;
} kAmbiguous[] = {
    {0x00A1, 0x00A1}, {0x00A4, 0x00A4}, {0x00A7, 0x00A8}, {0x00AA, 0x00AA}, {0x00AD, 0x00AE}, {0x00B0, 0x00B4},
    {0x00B6, 0x00BA}, {0x00BC, 0x00BF}, {0x00C6, 0x00C6}, {0x00D0, 0x00D0}, {0x00D7, 0x00D8}, {0x00DE, 0x00E1},
    {0x00E6, 0x00E6}, {0x00E8, 0x00EA}, {0x00EC, 0x00ED}, {0x00F0, 0x00F0}, {0x00F2, 0x00F3}, {0x00F7, 0x00FA},
    {0x00FC, 0x00FC}, {0x00FE, 0x00FE}, {0x0391, 0x03A1}, {0x03A3, 0x03A9}, {0x03B1, 0x03C1}, {0x03C3, 0x03C9},
    {0x2020, 0x2022}, {0x207F, 0x207F}, {0x2190, 0x2199}, {0x221A, 0x221A}, {0x221D, 0x2220}, {0x2227, 0x222C},
    {0x2248, 0x2248}, {0x2260, 0x2261}, {0x2264, 0x2267}, {0x2460, 0x24E9}, {0x24EB, 0x254B}, {0x2550, 0x2573},
    {0x2580, 0x258F}, {0x2592, 0x2595}, {0x25A0, 0x25A1}, {0x25A3, 0x25A9}, {0x25B2, 0x25B3}, {0x25B6, 0x25B7},
    {0x25BC, 0x25BD}, {0x25C0, 0x25C1}, {0x25C6, 0x25C8}, {0x25CB, 0x25CB}, {0x25CE, 0x25D1}, {0x2640, 0x2640},
    {0x2642, 0x2642}, {0x2660, 0x2661}, {0x2663, 0x2665}, {0x2667, 0x266A},
};
}  // namespace

bool drawnWideInEastAsianText(char32_t character) {
  for (const auto& range : kAmbiguous)
    if (character >= range.first && character <= range.last) return true;
  return false;
}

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
    else if (kind_ == AnsweringTerminal::Cp437 || kind_ == AnsweringTerminal::Silent || b < 0x80)
      column_ = std::min(column_ + 1, kColumns);
    // A UTF-8 terminal draws one character for its lead byte and none for the bytes after it;
    // one set for East Asian text moves once more when the character it finishes is wide.
    else if (b >= 0xC0) {
      column_ = std::min(column_ + 1, kColumns);
      continuations_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      character_ = b & (0x3F >> continuations_);
    } else if (continuations_ > 0) {
      character_ = (character_ << 6) | (b & 0x3F);
      if (--continuations_ == 0 && kind_ == AnsweringTerminal::Utf8WideAmbiguous &&
          drawnWideInEastAsianText(character_))
        column_ = std::min(column_ + 1, kColumns);
    }
  }
  return answers;
}
