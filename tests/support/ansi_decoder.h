// A caller's terminal for tests: decodes the bytes the door sent (ANSI, and AVATAR when asked)
// into its own 80x25 grid, so a test can check that the kit's screen model shows what a real
// terminal would. Written apart from the kit's interpreter on purpose, sharing none of it.
//
// It keeps colours and modes as a BBS terminal does (reverse and concealed as flags applied when
// a glyph is drawn), and follows the sequences ANSI art editors write: cursor moves and the
// column and row forms, erasing, inserting and deleting characters and lines, the scrolling
// region, ESC 7/8 and ESC c.
//
// As a UTF-8 terminal it reads characters and keeps each as its code-page-437 byte (0xFF for one
// outside the code page); as one set for East Asian text, a character of ambiguous width takes
// two cells, both holding it, and is counted in wideGlyphs().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/screen/screen_model.h"
#include "support/terminal_answers.h"

class AnsiDecoder {
 public:
  explicit AnsiDecoder(bool avatar = false, AnsweringTerminal kind = AnsweringTerminal::Cp437)
      : avatar_(avatar), kind_(kind) {}

  // The whole byte stream the door sent so far (sequences are not split across calls).
  void feed(std::string_view bytes);

  unsigned char ch(int row, int column) const { return grid_[row - 1][column - 1].ch; }
  std::uint8_t attr(int row, int column) const { return grid_[row - 1][column - 1].attr; }
  int row() const { return row_; }
  int column() const { return column_; }
  // The attribute the next glyph gets, modes applied.
  std::uint8_t currentAttr() const { return shown(); }
  // Characters drawn two columns wide.
  int wideGlyphs() const { return wideGlyphs_; }

  // "" when every cell and the cursor equal the model's, else the first differences.
  std::string differencesFrom(const od::kit::ScreenModel& model) const;

 private:
  struct Cell {
    unsigned char ch = ' ';
    std::uint8_t attr = 0x07;
  };
  void print(unsigned char ch);
  void lineFeed();
  void csi(std::string_view params, char command);
  void sgr(std::string_view params);
  void erase(int row, int from, int to);
  void go(int row, int column);
  void scroll(int top, int bottom, int lines);
  std::uint8_t shown() const;
  void escape(unsigned char c);

  bool avatar_;
  AnsweringTerminal kind_;
  int wideGlyphs_ = 0;
  Cell grid_[25][80];
  int row_ = 1, column_ = 1;
  int savedRow_ = 1, savedColumn_ = 1;
  std::uint8_t attr_ = 0x07;  // colours as set, before the modes
  bool reverse_ = false, conceal_ = false;
  int top_ = 1, bottom_ = 25;
  struct Saved {
    int row = 1, column = 1;
    std::uint8_t attr = 0x07;
    bool reverse = false, conceal = false;
  } decSaved_;
  bool wrapNext_ = false;
};
