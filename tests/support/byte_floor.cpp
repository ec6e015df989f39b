// The byte floor of a screen change.
#include "support/byte_floor.h"

#include "doorkit/screen/cursor_moves.h"
#include "support/step_watch.h"

std::size_t byteFloor(const od::kit::ScreenModel& before, const od::kit::ScreenModel& after, od::kit::TerminalMode mode) {
  using namespace od::kit;
  const Encoder& encoder = encoderFor(mode);
  ScreenModel walker = before;  // the cursor and colour as the bytes would leave them
  int colour = before.terminalAttr();
  std::size_t bytes = 0;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& want = after.cell(r, c);
      if (sameLook(before.cell(r, c), want) && !before.cell(r, c).unsure) continue;
      // The start of a run: the cursor has to get here.
      if (!(walker.cursorCertain() && walker.cursorRow() == r && walker.cursorColumn() == c)) {
        walker.setTerminalAttr(colour);
        bytes += cursorMove(walker, encoder, r, c).size();
      }
      const bool blankCell = want.ch == ' ' || want.ch == 0 || want.ch == 0xFF;
      const bool fits = colour >= 0 && (blankCell ? (colour & 0x70) == (want.attr & 0x70) : colour == want.attr);
      if (!fits) {
        bytes += encoder.attribute(colour, want.attr).size();
        colour = want.attr;
      }
      ++bytes;
      walker.setCursor(r, c < kScreenColumns ? c + 1 : c);
      walker.setCursorKnown(c < kScreenColumns);
    }
  }
  return bytes;
}
