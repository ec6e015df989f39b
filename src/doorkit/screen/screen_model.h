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
  // The model cannot tell what the caller's terminal shows here: bytes it could not follow
  // went out since the cell was last written. Such a cell never counts as showing anything,
  // so the next paint over it sends it. Not part of the cell's look, so not compared.
  bool unsure = false;
  bool operator==(const Cell& other) const { return ch == other.ch && attr == other.attr; }
};

// The graphic rendition an ANSI stream has set: the colours as a PC attribute, and the modes
// a PC attribute cannot hold. What the cells get is rendered(): reverse swaps the foreground
// and background colours (brightness and blink stay where they are, as ANSI.SYS and BBS
// terminals do it), concealed text takes the background colour for its foreground. Modes we do
// not model at all (underline, italics, 256 colours...) mark the cells drawn under them unsure.
struct Rendition {
  std::uint8_t colours = 0x07;
  bool reverse = false;
  bool conceal = false;
  bool foreign = false;
  bool plain() const { return !reverse && !conceal && !foreign; }
  std::uint8_t rendered() const;
};

// An ANSI escape sequence received in part: its bytes may arrive split over several writes.
struct EscapeState {
  static constexpr int kMaxParams = 16;
  enum Phase : std::uint8_t { Ground, Escape, EscapeIntermediate, Csi };
  Phase phase = Ground;
  bool privateMarker = false;  // ESC[? ESC[= ESC[>: modes we do not model
  bool tooLong = false;        // more parameters than we keep: the sequence is ignored
  int count = 0;               // parameters begun
  int params[kMaxParams] = {};
  int length = 0;              // bytes since ESC, to cut off endless sequences
  unsigned char intermediate = 0;  // ESC ( and the like: the byte after ESC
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

  // Row and column of the cursor, from 1.
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  std::uint8_t currentAttr() const { return attr_; }
  void setCursor(int row, int column);  // also ends a pending wrap
  // The pen the kit draws with; the next colour sent makes it the terminal's rendition too.
  void setAttr(std::uint8_t attr) { attr_ = attr; }
  // The rendition the terminal has from an ANSI stream; the pen becomes what it renders.
  const Rendition& rendition() const { return rendition_; }
  void setRendition(const Rendition& rendition);
  // The terminal has modes set beyond a PC attribute (reverse, concealed, others): the next
  // colour the kit sends has to start from a reset.
  bool terminalModes() const { return !rendition_.plain(); }
  // The kit sent the pen as a plain colour: the terminal's rendition is that and nothing more.
  void renditionSent() { rendition_ = Rendition{attr_}; }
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
  void scrollUp();              // the scrolling region one line up (the whole screen unless set)
  void scrollDown();            // and one line down

  // Editing in place, as terminals do it: n blanks in at the cursor (the rest of the row moves
  // right), n characters out (the rest moves left, blanks come in at the end), n characters
  // blanked; n lines in or out at the cursor's row within the scrolling region.
  void insertChars(int n);
  void deleteChars(int n);
  void eraseChars(int n);
  void insertLines(int n);
  void deleteLines(int n);
  // The scrolling region (rows top..bottom); an invalid pair resets it to the whole screen.
  // The cursor goes home, as DECSTBM does.
  void setMargins(int top, int bottom);
  void lineFeed();              // down one row, scrolling the region at its bottom
  void reverseLineFeed();       // up one row, scrolling the region down at its top

  // ESC[s and ESC[u keep the cursor only; ESC 7 and ESC 8 keep the rendition with it.
  void saveCursor();
  void restoreCursor();
  int savedRow() const { return savedRow_; }
  int savedColumn() const { return savedColumn_; }
  void saveCursorAndRendition();
  void restoreCursorAndRendition();
  // ESC c: the terminal's full reset.
  void resetTerminal();
  // After bytes the model could not follow: no cell, cursor position or colour is certain.
  void markAllUnsure();

  // The attribute the caller's terminal has; -1 when it is not known: at the start of a session
  // (the BBS may have left any colour set, so the first colour the kit needs goes out in full,
  // from a reset) and after bytes we do not model (a RIP file), until the next colour is sent.
  int terminalAttr() const { return terminalAttr_; }
  void setTerminalAttr(int attr) { terminalAttr_ = attr; }
  // False until the kit has put the cursor somewhere for certain; the writer then uses an
  // absolute move. A pending wrap is uncertain too, since terminals differ there.
  bool cursorCertain() const { return cursorKnown_ && !pendingWrap_; }
  void setCursorKnown(bool known) { cursorKnown_ = known; }

  EscapeState& escape() { return escape_; }

 private:
  void blank(int row, int fromColumn, int toColumn);
  void scrollRegion(int top, int bottom, int lines);  // lines > 0 up, < 0 down

  Cell cells_[kScreenRows][kScreenColumns];
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint8_t attr_ = 0x07;
  bool pendingWrap_ = false;
  int savedRow_ = 1;
  int savedColumn_ = 1;
  Rendition savedRendition_;
  Rendition rendition_;
  int marginTop_ = 1;
  int marginBottom_ = kScreenRows;
  int terminalAttr_ = -1;
  bool cursorKnown_ = false;
  EscapeState escape_;
};

// The model of the current caller's screen: while a frame or a piece is drawn (see frame.h),
// the draft it is drawn on.
ScreenModel& screen();
// What the caller's terminal shows, draft or not.
ScreenModel& shownScreen();
// Makes draft the model screen() gives (nullptr: the shown screen again).
void drawOn(ScreenModel* draft);

}  // namespace od::kit
