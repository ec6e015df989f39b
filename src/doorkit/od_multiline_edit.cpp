// The full-screen message editor: keys turned into edits of the text model, and the editing
// area kept showing the text with only the cells that change sent to the caller.
//
// The area is drawn from the text each time and painted against the kit's screen model, so a
// keystroke costs what it changes on the caller's screen: a character typed at the end of a
// line goes out alone, an insertion sends the rest of its row, a scroll the area. The same
// painting puts the area right after the menu callback drew over it.
#include <algorithm>
#include <cstring>
#include <string>

#include "doorkit/screen/cell_rects.h"
#include "doorkit/screen/cursor_moves.h"
#include "doorkit/edit_text.h"
#include "doorkit/keys.h"
#include "doorkit/screen/encoder.h"
#include "doorkit/od.h"
#include "doorkit/screen/writer.h"

namespace od {
namespace {

using kit::Cell;

constexpr int kCtrlZ = 26;
constexpr int kEscape = 27;
constexpr int kDel = 0x7F;  // many terminals' Backspace key

bool blankGlyph(unsigned char ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// What a byte of the text looks like in its cell. Control bytes (an opening text may hold any,
// from a message written elsewhere) are commands to a terminal, not glyphs: drawn raw they would
// move its cursor away from the kit's model or start an AVATAR or ANSI command. A tab shows as a
// blank and any other as '?', as a reader shows them; the text itself keeps its bytes.
unsigned char glyphOf(unsigned char ch) {
  if (ch == '\t') return ' ';
  if (ch < 0x20 || ch == 0x7F) return '?';
  return ch;
}

// Puts the caller's cursor at (row, column). Moving right over blanks of the terminal's
// background, spaces in its colour look the same and are often shorter than a cursor move: a
// space typed at the end of a line then goes out as the space alone.
void placeCursor(kit::Writer& out, int row, int column) {
  kit::ScreenModel& m = out.model();
  const int terminal = m.terminalAttr();
  const int from = m.cursorColumn();
  if (m.cursorCertain() && m.cursorRow() == row && column > from && terminal >= 0) {
    bool blanks = true;
    for (int c = from; c < column && blanks; ++c)
      blanks = blankGlyph(m.ch(row, c)) && (m.attr(row, c) & 0xF0) == (terminal & 0xF0);
    const std::size_t spaces = static_cast<std::size_t>(column - from);
    if (blanks && spaces < kit::cursorMove(m, kit::encoderFor(out.mode()), row, column).size()) {
      const std::uint8_t pen = m.currentAttr();
      out.setAttr(static_cast<std::uint8_t>(terminal));
      out.text(std::string(spaces, ' '));
      out.setAttr(pen);
      return;
    }
  }
  out.moveTo(row, column);
}

// The editing area on the caller's screen: which rows of the text it shows, and painting them.
class EditorArea {
 public:
  EditorArea(EditArea area, std::uint8_t attr)
      : area_(area), width_(area.right - area.left + 1), height_(area.bottom - area.top + 1), attr_(attr) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // Scrolls as far as the cursor needs, paints what differs and puts the cursor in place.
  void show(const kit::EditText& text) {
    const std::vector<kit::TextRow> rows = text.rows();
    const kit::EditText::Place cursor = text.place(rows);
    first_ = kit::firstShownRow(cursor.row, first_, height_);
    kit::CellRows cells(static_cast<std::size_t>(height_),
                        std::vector<Cell>(static_cast<std::size_t>(width_), Cell{' ', attr_}));
    for (int i = 0; i < height_ && first_ + i < static_cast<int>(rows.size()); ++i) {
      const kit::TextRow& row = rows[static_cast<std::size_t>(first_ + i)];
      const std::string& paragraph = text.paragraphs()[static_cast<std::size_t>(row.paragraph)];
      for (int k = row.start; k < row.end; ++k)
        cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(k - row.start)].ch =
            glyphOf(static_cast<unsigned char>(paragraph[static_cast<std::size_t>(k)]));
    }
    kit::Writer out;
    // Every blank may keep the foreground it has: the cursor cell too, so that moving onto a
    // blank costs no repaint.
    kit::paintRect(out, area_.left, area_.top, cells, 0, 0);
    placeCursor(out, area_.top + cursor.row - first_, area_.left + cursor.column);
    out.setAttr(attr_);
  }

 private:
  EditArea area_;
  int width_, height_;
  std::uint8_t attr_;
  int first_ = 0;  // the text row shown on the area's top row
};

bool validArea(const EditArea& a) {
  return a.left >= 1 && a.top >= 1 && a.right <= kit::kScreenColumns && a.bottom <= kit::kScreenRows &&
         a.right > a.left && a.bottom >= a.top;
}

// Writes the text and its NUL into the buffer and zeroes the rest of it. The text is kept
// within the buffer's capacity; should it ever not be, it is cut rather than written past.
void store(char* buffer, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  std::memset(buffer + length, 0, size - length);
}

std::string_view bufferText(const char* buffer, std::size_t size) {
  // A buffer without its NUL is read no further than it can hold.
  return std::string_view(buffer, ::strnlen(buffer, size - 1));
}

// Applies one key. False when an insertion was refused for want of room.
bool applyKey(kit::EditText& text, int key, int pageRows) {
  switch (key) {
    case '\r': return text.newLine();
    case '\t': return text.tab();
    case '\b':
    case kDel: text.backspace(); return true;
    case KeyDelete: text.deleteForward(); return true;
    case KeyInsert: text.toggleInsert(); return true;
    case KeyLeft: text.left(); return true;
    case KeyRight: text.right(); return true;
    case KeyUp: text.up(); return true;
    case KeyDown: text.down(); return true;
    case KeyPageUp: text.up(pageRows); return true;
    case KeyPageDown: text.down(pageRows); return true;
    case KeyHome: text.home(); return true;
    case KeyEnd: text.end(); return true;
    default: break;
  }
  if (key >= 0x20 && key <= 0xFF) return text.type(static_cast<unsigned char>(key));
  return true;  // other control keys do nothing
}

}  // namespace

void od_multiline_edit(char* buffer, std::size_t size, EditArea area, int textFormat, EditMenuCallback menu) {
  // Without cursor positioning there is no full screen to edit on: the text stays as it is.
  if (!buffer || size == 0 || !validArea(area) || !kit::encoderFor(kit::callerMode()).addressable()) return;
  const bool rowBreaks = textFormat == 1;
  EditorArea view(area, kit::screen().currentAttr());
  kit::EditText text(view.width(), size - 1, rowBreaks);
  text.load(bufferText(buffer, size));
  view.show(text);
  bool beeped = false;  // for a key refused in the burst of keys (a paste) still arriving
  for (;;) {
    const int key = od_get_key(true);
    if (key == 0) {  // no key can come any more (the line dropped while the run ends)
      store(buffer, size, text.save(rowBreaks));
      return;
    }
    if (key == kCtrlZ || key == kEscape) {
      // The callback sees the text as it stands, and may change it (an abort empties it).
      const std::string saved = text.save(rowBreaks);
      store(buffer, size, saved);
      if (!menu || menu() == 1) return;
      if (bufferText(buffer, size) != saved) text.load(bufferText(buffer, size));
    } else if (!applyKey(text, key, view.height())) {
      // No room: the key is refused, and the caller hears it, once for a whole paste.
      if (!beeped) od_putch('\a');
      beeped = kit::keysWaiting();
    } else {
      beeped = false;
    }
    view.show(text);
  }
}

}  // namespace od
