// The kit's model of the caller's screen: 80 x 25 cells of code-page-437 byte and PC attribute,
// the cursor and the current attribute. Everything the kit sends updates it (ANSI screen files
// too, through its interpreter), windows and od_save_screen restore from it, and tests read it.
#pragma once

#include <cstdint>
#include <string>

namespace od::kit {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t attr = 0x07;
};

class ScreenModel {
 public:
  // Rows and columns count from 1.
  const Cell& cell(int row, int column) const;
  Cell& cell(int row, int column);
  unsigned char ch(int row, int column) const { return cell(row, column).ch; }
  std::uint8_t attr(int row, int column) const { return cell(row, column).attr; }
  // The 80 bytes of a row, trailing blanks removed.
  std::string rowText(int row) const;

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  std::uint8_t currentAttr() const { return attr_; }
  void setCursor(int row, int column);  // also ends a pending wrap
  void setAttr(std::uint8_t attr) { attr_ = attr; }

  // Writes one byte as a terminal would: CR, LF, BS, TAB and BEL act; every other byte is a
  // glyph at the cursor in the current attribute. The screen scrolls at the bottom.
  void put(unsigned char byte);
  void clear();                 // every cell blank in the current attribute, cursor home
  void clearToEndOfLine();
  void scrollUp();

 private:
  Cell cells_[kScreenRows][kScreenColumns];
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint8_t attr_ = 0x07;
  bool pendingWrap_ = false;
};

// The model of the current caller's screen.
ScreenModel& screen();

}  // namespace od::kit
