// The kit's model of the caller's screen: 80 x 25 cells of code-page-437 byte and PC attribute,
// the cursor and the current attribute. Everything the kit sends updates it (ANSI screen files
// too, through its interpreter), windows and od_save_screen restore from it, and tests read it.
//
// It also holds what the kit knows about the caller's terminal beyond the cells: the attribute
// the terminal really has (the current attribute is only sent when a glyph needs it), whether
// the cursor position is certain, the cursor saved by ESC[s, and an escape sequence that has
// been started but not finished. So putting in a fresh model (screen() = ScreenModel{}) resets
// all output state of a session.
#pragma once

#include <cstdint>
#include <string>

namespace od::kit {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// An ANSI escape sequence received in part: its bytes may arrive split over several writes.
struct EscapeState {
  static constexpr int kMaxParams = 16;
  enum Phase : std::uint8_t { Ground, Escape, Csi };
  Phase phase = Ground;
  bool privateMarker = false;  // ESC[? ESC[= ESC[>: modes we do not model
  bool tooLong = false;        // more parameters than we keep: the sequence is ignored
  int count = 0;               // parameters begun
  int params[kMaxParams] = {};
  int length = 0;              // bytes since ESC, to cut off endless sequences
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
  // A glyph was written in the last column and the cursor waits there; the next glyph wraps.
  bool pendingWrap() const { return pendingWrap_; }

  // Writes one byte as a terminal would: CR, LF, BS, TAB and BEL act; every other byte is a
  // glyph at the cursor in the current attribute. The screen scrolls at the bottom.
  void put(unsigned char byte);
  void clear();                 // every cell blank in the current attribute, cursor home
  void clearToEndOfLine();
  void clearToStartOfLine();    // from column 1 to the cursor, inclusive
  void clearLine();
  void clearBelow();            // from the cursor to the end of the screen
  void clearAbove();            // from the start of the screen to the cursor
  void scrollUp();

  // ESC[s and ESC[u.
  void saveCursor();
  void restoreCursor();

  // The attribute the caller's terminal has. A session starts, like the cells, from grey on
  // black; -1 after bytes we do not model (a RIP file) until the next colour is sent.
  int terminalAttr() const { return terminalAttr_; }
  void setTerminalAttr(int attr) { terminalAttr_ = attr; }
  // False until the kit has put the cursor somewhere for certain; the writer then uses an
  // absolute move. A pending wrap is uncertain too, since terminals differ there.
  bool cursorCertain() const { return cursorKnown_ && !pendingWrap_; }
  void setCursorKnown(bool known) { cursorKnown_ = known; }

  EscapeState& escape() { return escape_; }

 private:
  void blank(int row, int fromColumn, int toColumn);

  Cell cells_[kScreenRows][kScreenColumns];
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint8_t attr_ = 0x07;
  bool pendingWrap_ = false;
  int savedRow_ = 1;
  int savedColumn_ = 1;
  int terminalAttr_ = 0x07;
  bool cursorKnown_ = false;
  EscapeState escape_;
};

// The model of the current caller's screen.
ScreenModel& screen();

}  // namespace od::kit
