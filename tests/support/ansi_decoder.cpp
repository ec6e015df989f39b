// The test terminal's decoding of ANSI and AVATAR bytes.
#include "support/ansi_decoder.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "doorkit/terminal/cp437.h"

namespace {
int number(std::string_view s, int missing) {
  int n = 0;
  bool any = false;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    any = true;
  }
  return any && n > 0 ? n : missing;
}

// The byte of code page 437 whose glyph is the character, 0xFF for none.
int cp437Byte(char32_t character) {
  for (int b = 1; b < 0xFF; ++b)
    if (od::kit::cp437Unicode(static_cast<unsigned char>(b)) == character) return b;
  return 0xFF;
}

std::vector<std::string_view> split(std::string_view params) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t semi = params.find(';', start);
    parts.push_back(params.substr(start, semi == std::string_view::npos ? semi : semi - start));
    if (semi == std::string_view::npos) return parts;
    start = semi + 1;
  }
}
}  // namespace

void AnsiDecoder::go(int row, int column) {
  row_ = row < 1 ? 1 : row > 25 ? 25 : row;
  column_ = column < 1 ? 1 : column > 80 ? 80 : column;
  wrapNext_ = false;
}

// Rows top..bottom move up by lines (down when negative); rows coming in are blank.
void AnsiDecoder::scroll(int top, int bottom, int lines) {
  for (int k = 0; k < (lines < 0 ? -lines : lines); ++k) {
    if (lines > 0) {
      for (int r = top; r < bottom; ++r)
        for (int c = 0; c < 80; ++c) grid_[r - 1][c] = grid_[r][c];
      for (int c = 0; c < 80; ++c) grid_[bottom - 1][c] = Cell{' ', shown()};
    } else {
      for (int r = bottom; r > top; --r)
        for (int c = 0; c < 80; ++c) grid_[r - 1][c] = grid_[r - 2][c];
      for (int c = 0; c < 80; ++c) grid_[top - 1][c] = Cell{' ', shown()};
    }
  }
}

void AnsiDecoder::lineFeed() {
  if (row_ == bottom_) scroll(top_, bottom_, 1);
  else if (row_ < 25) ++row_;
}

std::uint8_t AnsiDecoder::shown() const {
  int fg = attr_ & 0x07, bg = (attr_ >> 4) & 0x07;
  if (reverse_) std::swap(fg, bg);
  if (conceal_) fg = bg;
  const std::uint8_t modes = conceal_ ? (attr_ & 0x80) : (attr_ & 0x88);
  return static_cast<std::uint8_t>(modes | (bg << 4) | fg);
}

void AnsiDecoder::print(unsigned char ch) {
  if (wrapNext_) {
    column_ = 1;
    lineFeed();
    wrapNext_ = false;
  }
  grid_[row_ - 1][column_ - 1] = Cell{ch, shown()};
  if (column_ == 80) wrapNext_ = true;
  else ++column_;
}

void AnsiDecoder::erase(int row, int from, int to) {
  for (int c = from; c <= to; ++c) grid_[row - 1][c - 1] = Cell{' ', shown()};
}

void AnsiDecoder::sgr(std::string_view params) {
  static const int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (std::string_view part : split(params)) {
    int p = number(part, 0);
    if (p == 0) {
      attr_ = 0x07;
      reverse_ = conceal_ = false;
    } else if (p == 1) attr_ |= 0x08;
    else if (p == 5) attr_ |= 0x80;
    else if (p == 7) reverse_ = true;
    else if (p == 8) conceal_ = true;
    else if (p == 22) attr_ &= ~0x08;
    else if (p == 25) attr_ &= ~0x80;
    else if (p == 27) reverse_ = false;
    else if (p == 28) conceal_ = false;
    else if (p >= 30 && p <= 37) attr_ = (attr_ & ~0x07) | pc[p - 30];
    else if (p == 39) attr_ = (attr_ & ~0x07) | 7;
    else if (p >= 40 && p <= 47) attr_ = (attr_ & ~0x70) | (pc[p - 40] << 4);
    else if (p == 49) attr_ &= ~0x70;
    else if (p >= 90 && p <= 97) attr_ = (attr_ & ~0x07) | 0x08 | pc[p - 90];
  }
}

void AnsiDecoder::csi(std::string_view params, char command) {
  std::vector<std::string_view> p = split(params);
  int n = number(p[0], 1);
  Cell* line = grid_[row_ - 1];
  const int room = 80 - column_ + 1;
  const int count = n > room ? room : n;
  switch (command) {
    case 'H': case 'f': go(n, p.size() > 1 ? number(p[1], 1) : 1); break;
    case 'A': go(row_ - n, column_); break;
    case 'B': go(row_ + n, column_); break;
    case 'C': go(row_, column_ + n); break;
    case 'D': go(row_, column_ - n); break;
    case 'G': case '`': go(row_, n); break;
    case 'd': go(n, column_); break;
    case 's': savedRow_ = row_; savedColumn_ = column_; break;
    case 'u': go(savedRow_, savedColumn_); break;
    case 'X': erase(row_, column_, column_ + count - 1); wrapNext_ = false; break;
    case '@':
      for (int c = 80; c >= column_ + count; --c) line[c - 1] = line[c - 1 - count];
      erase(row_, column_, column_ + count - 1);
      wrapNext_ = false;
      break;
    case 'P':
      for (int c = column_; c + count <= 80; ++c) line[c - 1] = line[c - 1 + count];
      erase(row_, 80 - count + 1, 80);
      wrapNext_ = false;
      break;
    case 'L': case 'M':
      if (row_ >= top_ && row_ <= bottom_) {
        scroll(row_, bottom_, command == 'L' ? -n : n);
        go(row_, 1);
      }
      break;
    case 'S': scroll(top_, bottom_, n); break;
    case 'T': scroll(top_, bottom_, -n); break;
    case 'r': {
      int top = number(p[0], 1), bottom = p.size() > 1 ? number(p[1], 25) : 25;
      if (top < 1 || bottom > 25 || top >= bottom) top = 1, bottom = 25;
      top_ = top;
      bottom_ = bottom;
      go(1, 1);
      break;
    }
    case 'K': {
      int mode = number(p[0], 0);
      if (mode == 0) erase(row_, column_, 80);
      else if (mode == 1) erase(row_, 1, column_);
      else erase(row_, 1, 80);
      break;
    }
    case 'J': {
      int mode = number(p[0], 0);
      if (mode == 2) {
        for (int r = 1; r <= 25; ++r) erase(r, 1, 80);
        go(1, 1);
      } else if (mode == 0) {
        erase(row_, column_, 80);
        for (int r = row_ + 1; r <= 25; ++r) erase(r, 1, 80);
      } else {
        for (int r = 1; r < row_; ++r) erase(r, 1, 80);
        erase(row_, 1, column_);
      }
      break;
    }
    case 'm': sgr(params); break;
    default: break;
  }
}

// ESC and one more byte.
void AnsiDecoder::escape(unsigned char c) {
  switch (c) {
    case '7': decSaved_ = Saved{row_, column_, attr_, reverse_, conceal_}; break;
    case '8':
      go(decSaved_.row, decSaved_.column);
      attr_ = decSaved_.attr;
      reverse_ = decSaved_.reverse;
      conceal_ = decSaved_.conceal;
      break;
    case 'D': lineFeed(); wrapNext_ = false; break;
    case 'E': column_ = 1; lineFeed(); wrapNext_ = false; break;
    case 'M':
      wrapNext_ = false;
      if (row_ == top_) scroll(top_, bottom_, -1);
      else if (row_ > 1) --row_;
      break;
    case 'c':
      attr_ = 0x07;
      reverse_ = conceal_ = false;
      top_ = 1;
      bottom_ = 25;
      for (int r = 1; r <= 25; ++r) erase(r, 1, 80);
      go(1, 1);
      break;
    default: break;
  }
}

void AnsiDecoder::feed(std::string_view b) {
  std::size_t i = 0;
  auto next = [&]() -> int { return i < b.size() ? static_cast<unsigned char>(b[i++]) : -1; };
  while (i < b.size()) {
    unsigned char c = static_cast<unsigned char>(b[i++]);
    if (c == 0x1B && i < b.size() && b[i] == '[') {
      ++i;
      std::size_t start = i;
      while (i < b.size() && !(b[i] >= 0x40 && b[i] <= 0x7E)) ++i;
      if (i >= b.size()) break;
      std::string_view params = b.substr(start, i - start);
      char command = b[i++];
      if (!params.empty() && params[0] == '?') continue;
      csi(params, command);
      continue;
    }
    if (c == 0x1B && i < b.size() && b[i] != '[') {
      escape(static_cast<unsigned char>(b[i++]));
      continue;
    }
    if (avatar_ && c == 0x16) {
      int op = next();
      if (op == 0x01) {
        attr_ = static_cast<std::uint8_t>(next() & 0x7F);
        reverse_ = conceal_ = false;
      }
      else if (op == 0x02) attr_ |= 0x80;
      else if (op == 0x03) go(row_ - 1, column_);
      else if (op == 0x04) go(row_ + 1, column_);
      else if (op == 0x05) go(row_, column_ - 1);
      else if (op == 0x06) go(row_, column_ + 1);
      else if (op == 0x07) erase(row_, column_, 80);
      else if (op == 0x08) {
        int r = next();
        int col = next();
        go(r, col);
      }
      continue;
    }
    if (avatar_ && c == 0x19) {
      int ch = next();
      int count = next();
      for (int k = 0; k < count; ++k) print(static_cast<unsigned char>(ch));
      continue;
    }
    switch (c) {
      case '\r': column_ = 1; wrapNext_ = false; break;
      case '\n': lineFeed(); wrapNext_ = false; break;
      case '\b': if (column_ > 1) --column_; wrapNext_ = false; break;
      case '\t': column_ = column_ >= 73 ? 80 : ((column_ - 1) / 8 + 1) * 8 + 1; break;
      case 7: case 0: break;
      case 0x0C:
        if (avatar_) attr_ = 0x03, reverse_ = conceal_ = false;
        for (int r = 1; r <= 25; ++r) erase(r, 1, 80);
        go(1, 1);
        break;
      default:
        if (c < 0x80 || kind_ == AnsweringTerminal::Cp437 || kind_ == AnsweringTerminal::Silent) {
          print(c);
          break;
        }
        {
          // A UTF-8 character: its lead byte says how many bytes follow.
          const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
          char32_t character = c & (0x3F >> more);
          for (int k = 0; k < more && i < b.size(); ++k) character = (character << 6) | (next() & 0x3F);
          const int byte = cp437Byte(character);
          print(static_cast<unsigned char>(byte));
          if (kind_ == AnsweringTerminal::Utf8WideAmbiguous && drawnWideInEastAsianText(character)) {
            ++wideGlyphs_;
            print(static_cast<unsigned char>(byte));
          }
        }
        break;
    }
  }
}

std::string AnsiDecoder::differencesFrom(const od::kit::ScreenModel& model) const {
  std::string out;
  int shown = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      if (ch(r, c) == model.ch(r, c) && attr(r, c) == model.attr(r, c)) continue;
      if (++shown > 8) return out + "...\n";
      char line[96];
      std::snprintf(line, sizeof line, "(%d,%d): terminal %02X/%02X, model %02X/%02X\n", r, c, ch(r, c), attr(r, c),
                    model.ch(r, c), model.attr(r, c));
      out += line;
    }
  if (row_ != model.cursorRow() || column_ != model.cursorColumn()) {
    char line[96];
    std::snprintf(line, sizeof line, "cursor: terminal (%d,%d), model (%d,%d)\n", row_, column_, model.cursorRow(),
                  model.cursorColumn());
    out += line;
  }
  return out;
}
