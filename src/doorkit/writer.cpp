// The writer: model updates and terminal bytes, side by side.
#include "doorkit/writer.h"

#include <algorithm>

#include "doorkit/ansi_interpreter.h"
#include "doorkit/cursor_moves.h"
#include "doorkit/terminal.h"

namespace od::kit {
namespace {

constexpr unsigned char kFormFeed = 0x0C;

// Bytes a terminal acts on instead of drawing them.
bool acts(unsigned char ch) {
  return ch == '\r' || ch == '\n' || ch == '\b' || ch == '\t' || ch == 7 || ch == 0 || ch == kFormFeed;
}

// Whether cells[from..count) and the model's cells after them to the end of the row are all
// blank in attr.
bool blankToEndOfLine(const ScreenModel& m, int row, int column, const Cell* cells, int from, int count,
                      std::uint8_t attr) {
  const Cell blank{' ', attr};
  for (int i = from; i < count; ++i)
    if (!(cells[i] == blank)) return false;
  for (int c = column + count; c <= kScreenColumns; ++c)
    if (!(m.cell(row, c) == blank)) return false;
  return true;
}

}  // namespace

Writer::Writer() : Writer(screen(), callerMode()) {}

Writer::Writer(ScreenModel& model, TerminalMode mode)
    : model_(model), mode_(mode), encoder_(encoderFor(mode)) {}

Writer::~Writer() { send(); }

void Writer::send() {
  sendBytes(out_);
  out_.clear();
}

void Writer::syncAttr() {
  if (model_.terminalAttr() == model_.currentAttr()) return;
  out_ += encoder_.attribute(model_.terminalAttr(), model_.currentAttr());
  model_.setTerminalAttr(model_.currentAttr());
}

void Writer::appendRaw(std::string_view bytes) {
  for (unsigned char ch : bytes) out_.push_back(static_cast<char>(ch == 0xFF ? ' ' : ch));
}

void Writer::glyph(unsigned char ch) {
  syncAttr();
  model_.put(ch);
  out_.push_back(static_cast<char>(ch));
  // Terminals differ on a glyph in the last column (wrap now or with the next glyph), so the
  // cursor's place is in doubt until it is set again.
  if (model_.pendingWrap()) model_.setCursorKnown(false);
}

void Writer::text(std::string_view bytes) {
  for (unsigned char ch : bytes) {
    if (ch == 0xFF || encoder_.commandByte(ch)) ch = ' ';
    switch (ch) {
      case 0:
        break;
      case kFormFeed:
        clearScreen();
        break;
      case '\n':
        // A line feed on the last row scrolls in a row of the terminal's colour.
        if (model_.cursorRow() == kScreenRows) syncAttr();
        [[fallthrough]];
      case '\r':
      case '\b':
      case '\t':
      case 7:
        model_.put(ch);
        out_.push_back(static_cast<char>(ch));
        break;
      default:
        glyph(ch);
        break;
    }
  }
}

void Writer::repeat(unsigned char ch, int count) {
  if (count <= 0) return;
  if (ch == 0xFF || encoder_.commandByte(ch)) ch = ' ';
  std::string run;
  if (!acts(ch) && ch >= 0x20) run = encoder_.repeat(ch, count);
  if (run.empty()) {
    text(std::string(static_cast<std::size_t>(count), static_cast<char>(ch)));
    return;
  }
  syncAttr();
  out_ += run;
  for (int i = 0; i < count; ++i) model_.put(ch);
  if (model_.pendingWrap()) model_.setCursorKnown(false);
}

void Writer::moveTo(int row, int column) {
  if (!addressable()) return;
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  out_ += cursorMove(model_, encoder_, row, column);
  model_.setCursor(row, column);
  model_.setCursorKnown(true);
}

void Writer::clearScreen() {
  const int after = encoder_.attributeAfterClear();
  if (after < 0) {
    syncAttr();  // ANSI terminals clear in the current background
    out_ += encoder_.clearScreen();
    model_.clear();
  } else {
    out_ += encoder_.clearScreen();
    const std::uint8_t pen = model_.currentAttr();
    model_.setAttr(static_cast<std::uint8_t>(after));
    model_.clear();
    model_.setAttr(pen);
    model_.setTerminalAttr(after);
  }
  model_.setCursorKnown(true);
}

void Writer::clearToEndOfLine() {
  if (!addressable()) return;
  syncAttr();
  out_ += encoder_.clearToEndOfLine();
  model_.clearToEndOfLine();
}

void Writer::ansi(std::string_view bytes) {
  if (!addressable()) {
    text(stripAnsi(model_, bytes));
    return;
  }
  // The stream's own text is drawn in whatever colour the terminal has: make it the model's.
  syncAttr();
  appendRaw(bytes);
  interpretAnsi(model_, bytes);
  // Screen files are drawn for terminals that wrap one way or the other; set the cursor
  // absolutely next time rather than trust where it ended.
  model_.setCursorKnown(false);
}

void Writer::raw(std::string_view bytes) {
  appendRaw(bytes);
  model_.setTerminalAttr(-1);
  model_.setCursorKnown(false);
}

void Writer::paintRow(int row, int column, const Cell* cells, int count, bool onlyChanged) {
  if (row < 1 || row > kScreenRows || column < 1) return;
  count = std::min(count, kScreenColumns - column + 1);
  int i = 0;
  while (i < count) {
    Cell want = cells[i];
    if (acts(want.ch) || want.ch == 0xFF || encoder_.commandByte(want.ch)) want.ch = ' ';
    if (onlyChanged && addressable() && model_.cell(row, column + i) == want) {
      ++i;
      continue;
    }
    // Blanks from here to the end of the line, past the painted cells too: one clear.
    if (want.ch == ' ' && addressable() && blankToEndOfLine(model_, row, column, cells, i, count, want.attr)) {
      moveTo(row, column + i);
      setAttr(want.attr);
      clearToEndOfLine();
      return;
    }
    // A run of the same cell goes out as one repeat.
    int run = 1;
    while (i + run < count && cells[i + run] == cells[i] &&
           !(onlyChanged && model_.cell(row, column + i + run) == want))
      ++run;
    moveTo(row, column + i);
    setAttr(want.attr);
    repeat(want.ch, run);
    i += run;
  }
}

}  // namespace od::kit
