// The screen model's cells and the terminal behaviour of one written byte.
#include "doorkit/screen/screen_model.h"

#include <algorithm>

namespace od::kit {
namespace {
ScreenModel g_screen;
ScreenModel* g_drawnOn = &g_screen;
}  // namespace

ScreenModel& screen() { return *g_drawnOn; }
ScreenModel& shownScreen() { return g_screen; }
void drawOn(ScreenModel* draft) { g_drawnOn = draft ? draft : &g_screen; }

const Cell& ScreenModel::cell(int row, int column) const {
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  return cells_[row - 1][column - 1];
}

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

std::uint8_t Rendition::rendered() const {
  std::uint8_t attr = colours;
  if (reverse) attr = static_cast<std::uint8_t>((attr & 0x88) | ((attr & 0x70) >> 4) | ((attr & 0x07) << 4));
  if (conceal) attr = static_cast<std::uint8_t>((attr & 0xF0) | ((attr >> 4) & 0x07));
  return attr;
}

void ScreenModel::setRendition(const Rendition& rendition) {
  rendition_ = rendition;
  attr_ = rendition.rendered();
}

// Moves rows top..bottom up (lines > 0) or down (lines < 0); rows coming in are blank.
void ScreenModel::scrollRegion(int top, int bottom, int lines) {
  const int height = bottom - top + 1;
  lines = std::clamp(lines, -height, height);
  if (lines > 0) {
    for (int r = top; r + lines <= bottom; ++r)
      std::copy(std::begin(cells_[r + lines - 1]), std::end(cells_[r + lines - 1]), std::begin(cells_[r - 1]));
    for (int r = bottom - lines + 1; r <= bottom; ++r) blank(r, 1, kScreenColumns);
  } else if (lines < 0) {
    for (int r = bottom; r + lines >= top; --r)
      std::copy(std::begin(cells_[r + lines - 1]), std::end(cells_[r + lines - 1]), std::begin(cells_[r - 1]));
    for (int r = top; r < top - lines; ++r) blank(r, 1, kScreenColumns);
  }
}

void ScreenModel::scrollUp() { scrollRegion(marginTop_, marginBottom_, 1); }
void ScreenModel::scrollDown() { scrollRegion(marginTop_, marginBottom_, -1); }

void ScreenModel::lineFeed() {
  if (cursorRow_ == marginBottom_) scrollUp();
  else if (cursorRow_ < kScreenRows) ++cursorRow_;
}

void ScreenModel::reverseLineFeed() {
  pendingWrap_ = false;
  if (cursorRow_ == marginTop_) scrollRegion(marginTop_, marginBottom_, -1);
  else if (cursorRow_ > 1) --cursorRow_;
}

void ScreenModel::insertChars(int n) {
  pendingWrap_ = false;
  Cell* row = cells_[cursorRow_ - 1];
  n = std::clamp(n, 1, kScreenColumns - cursorColumn_ + 1);
  std::copy_backward(row + cursorColumn_ - 1, row + kScreenColumns - n, row + kScreenColumns);
  blank(cursorRow_, cursorColumn_, cursorColumn_ + n - 1);
}

void ScreenModel::deleteChars(int n) {
  pendingWrap_ = false;
  Cell* row = cells_[cursorRow_ - 1];
  n = std::clamp(n, 1, kScreenColumns - cursorColumn_ + 1);
  std::copy(row + cursorColumn_ - 1 + n, row + kScreenColumns, row + cursorColumn_ - 1);
  blank(cursorRow_, kScreenColumns - n + 1, kScreenColumns);
}

void ScreenModel::eraseChars(int n) {
  pendingWrap_ = false;
  n = std::clamp(n, 1, kScreenColumns - cursorColumn_ + 1);
  blank(cursorRow_, cursorColumn_, cursorColumn_ + n - 1);
}

// Lines in and out only inside the scrolling region; the cursor goes to the row's start.
void ScreenModel::insertLines(int n) {
  if (cursorRow_ < marginTop_ || cursorRow_ > marginBottom_) return;
  scrollRegion(cursorRow_, marginBottom_, -std::max(n, 1));
  setCursor(cursorRow_, 1);
}

void ScreenModel::deleteLines(int n) {
  if (cursorRow_ < marginTop_ || cursorRow_ > marginBottom_) return;
  scrollRegion(cursorRow_, marginBottom_, std::max(n, 1));
  setCursor(cursorRow_, 1);
}

void ScreenModel::setMargins(int top, int bottom) {
  if (top < 1 || bottom > kScreenRows || top >= bottom) {
    top = 1;
    bottom = kScreenRows;
  }
  marginTop_ = top;
  marginBottom_ = bottom;
  setCursor(1, 1);
}

void ScreenModel::saveCursorAndRendition() {
  saveCursor();
  savedRendition_ = rendition_;
}

void ScreenModel::restoreCursorAndRendition() {
  restoreCursor();
  setRendition(savedRendition_);
}

void ScreenModel::resetTerminal() {
  rendition_ = Rendition{};
  attr_ = 0x07;
  marginTop_ = 1;
  marginBottom_ = kScreenRows;
  savedRow_ = savedColumn_ = 1;
  savedRendition_ = Rendition{};
  clear();
  terminalAttr_ = 0x07;
}

void ScreenModel::markAllUnsure() {
  for (auto& row : cells_)
    for (Cell& c : row) c.unsure = true;
  cursorKnown_ = false;
  terminalAttr_ = -1;
}

void ScreenModel::put(unsigned char byte) {
  if (byte == '\r' || byte == '\n' || byte == '\b') pendingWrap_ = false;
  switch (byte) {
    case '\r':
      cursorColumn_ = 1;
      return;
    case '\n':
      lineFeed();
      return;
    case '\b':
      if (cursorColumn_ > 1) --cursorColumn_;
      return;
    case '\t':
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
    lineFeed();
  }
  cells_[cursorRow_ - 1][cursorColumn_ - 1] = Cell{byte, attr_, rendition_.foreign};
  if (cursorColumn_ == kScreenColumns) pendingWrap_ = true; else ++cursorColumn_;
}

void ScreenModel::clear() {
  for (auto& row : cells_)
    for (Cell& c : row) c = Cell{' ', attr_, rendition_.foreign};
  cursorRow_ = cursorColumn_ = 1;
  pendingWrap_ = false;
}

void ScreenModel::blank(int row, int fromColumn, int toColumn) {
  for (int c = fromColumn; c <= toColumn; ++c) cells_[row - 1][c - 1] = Cell{' ', attr_, rendition_.foreign};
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

void ScreenModel::restoreCursor() { setCursor(savedRow_, savedColumn_); }

}  // namespace od::kit
