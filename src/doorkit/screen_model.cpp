// The screen model's cells and the terminal behaviour of one written byte.
#include "doorkit/screen_model.h"

#include <algorithm>

namespace od::kit {
namespace {
// Keeps a grid of character and attribute cells in step with what a terminal shows. Bytes go in
// through put, which writes at the cursor in the current attribute, moves it and scrolls at the
// bottom. The clears fill with spaces in that same attribute, so it must be set before them.
ScreenModel g_screen;
}

ScreenModel& screen() { return g_screen; }

const Cell& ScreenModel::cell(int row, int column) const {
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  return cells_[row - 1][column - 1];
}

// An out-of-range position is clamped, so writing through row 0 changes row 1.
Cell& ScreenModel::cell(int row, int column) {
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  return cells_[row - 1][column - 1];
}

std::string ScreenModel::rowText(int row) const {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) text.push_back(static_cast<char>(ch(row, c)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void ScreenModel::setCursor(int row, int column) {
  pendingWrap_ = false;
  cursorRow_ = std::clamp(row, 1, kScreenRows);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
}

// Rows are copied top down, so each is read before it is overwritten. The cursor stays put.
void ScreenModel::scrollUp() {
  for (int r = 0; r + 1 < kScreenRows; ++r)
    std::copy(std::begin(cells_[r + 1]), std::end(cells_[r + 1]), std::begin(cells_[r]));
  for (Cell& c : cells_[kScreenRows - 1]) c = Cell{' ', attr_};
}

void ScreenModel::put(unsigned char byte) {
  // These cancel a pending wrap: after a glyph in the last column, a line feed moves down one row,
  // not two.
  if (byte == '\r' || byte == '\n' || byte == '\b') pendingWrap_ = false;
  switch (byte) {
    case '\r':
      cursorColumn_ = 1;
      return;
    case '\n':
      if (cursorRow_ == kScreenRows) scrollUp(); else ++cursorRow_;
      return;
    case '\b':
      if (cursorColumn_ > 1) --cursorColumn_;
      return;
    case '\t':
      // Stops are at 9, 17 and so on: columns 1 to 8 go to 9, and past the last stop the cursor
      // halts at the last column.
      cursorColumn_ = std::min(kScreenColumns, ((cursorColumn_ - 1) / 8 + 1) * 8 + 1);
      return;
    case 7:
      return;
    default:
      break;
  }
  // A glyph in the last column leaves the cursor there with a pending wrap, as ANSI terminals
  // do; the next glyph wraps first.
  if (pendingWrap_) {
    pendingWrap_ = false;
    cursorColumn_ = 1;
    if (cursorRow_ == kScreenRows) scrollUp(); else ++cursorRow_;
  }
  cells_[cursorRow_ - 1][cursorColumn_ - 1] = Cell{byte, attr_};
  if (cursorColumn_ == kScreenColumns) pendingWrap_ = true; else ++cursorColumn_;
}

void ScreenModel::clear() {
  for (auto& row : cells_)
    for (Cell& c : row) c = Cell{' ', attr_};
  cursorRow_ = cursorColumn_ = 1;
  pendingWrap_ = false;
}

// Nothing is clamped here, so callers must pass positions on the screen. Cursor and pending wrap
// are untouched.
void ScreenModel::blank(int row, int fromColumn, int toColumn) {
  for (int c = fromColumn; c <= toColumn; ++c) cells_[row - 1][c - 1] = Cell{' ', attr_};
}

void ScreenModel::clearToEndOfLine() { blank(cursorRow_, cursorColumn_, kScreenColumns); }
void ScreenModel::clearToStartOfLine() { blank(cursorRow_, 1, cursorColumn_); }
void ScreenModel::clearLine() { blank(cursorRow_, 1, kScreenColumns); }

void ScreenModel::clearBelow() {
  clearToEndOfLine();
  for (int r = cursorRow_ + 1; r <= kScreenRows; ++r) blank(r, 1, kScreenColumns);
}

void ScreenModel::clearAbove() {
  for (int r = 1; r < cursorRow_; ++r) blank(r, 1, kScreenColumns);
  clearToStartOfLine();
}

void ScreenModel::saveCursor() {
  savedRow_ = cursorRow_;
  savedColumn_ = cursorColumn_;
}

// Going through setCursor drops any pending wrap, which saveCursor does not record.
void ScreenModel::restoreCursor() { setCursor(savedRow_, savedColumn_); }

}  // namespace od::kit
