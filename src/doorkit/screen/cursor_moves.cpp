// Choosing the cheapest cursor move among the few forms terminals all understand.
#include "doorkit/screen/cursor_moves.h"

namespace od::kit {
namespace {

void keepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

// A glyph that can be sent again to step over its cell: printable, and not one of the control
// bytes (the card suits 3..6 among them) that a terminal might act on.
bool resendable(unsigned char ch) { return (ch >= 0x20 && ch < 0x7F) || (ch >= 0x80 && ch < 0xFF); }

// From column `from` to `to` on `row`, the row being reached already.
std::string horizontal(const ScreenModel& m, const Encoder& enc, int row, int from, int to) {
  if (from == to) return "";
  if (to < from) {
    std::string best = enc.left(from - to);
    keepShorter(best, std::string(static_cast<std::size_t>(from - to), '\b'));
    return best;
  }
  std::string best = enc.right(to - from);
  if (static_cast<int>(best.size()) > to - from) {
    std::string glyphs;
    for (int c = from; c < to; ++c) {
      const Cell& cell = m.cell(row, c);
      if (!resendable(cell.ch) || cell.attr != m.terminalAttr()) return best;
      enc.glyph(glyphs, cell.ch);
    }
    keepShorter(best, std::move(glyphs));
  }
  return best;
}

}  // namespace

std::string cursorMove(const ScreenModel& m, const Encoder& enc, int row, int column) {
  const bool certain = m.cursorCertain();
  if (certain && m.cursorRow() == row && m.cursorColumn() == column) return "";
  std::string best = enc.position(row, column);
  if (!certain) return best;

  const int rows = row - m.cursorRow();
  // Relative: up or down, then sideways.
  std::string vertical = rows > 0 ? enc.down(rows) : rows < 0 ? enc.up(-rows) : "";
  keepShorter(best, vertical + horizontal(m, enc, row, m.cursorColumn(), column));
  // CR to column 1, line feeds down (after a CR they cannot leave the column in doubt, whether
  // or not the terminal adds a CR of its own), then right.
  std::string fromStart = "\r";
  if (rows > 0) {
    std::string feeds(static_cast<std::size_t>(rows), '\n');
    fromStart += feeds.size() <= vertical.size() ? feeds : vertical;
  } else {
    fromStart += vertical;
  }
  keepShorter(best, fromStart + horizontal(m, enc, row, 1, column));
  return best;
}

}  // namespace od::kit
