// Rectangles of cells on the caller's screen: a framed box with its title, and painting a
// rectangle so that only what the caller does not see already is sent. Windows, the pop-up menu
// and the full-screen editor draw through these.
#pragma once

#include <string>
#include <vector>

#include "doorkit/screen/screen_model.h"
#include "doorkit/screen/writer.h"

namespace od::kit {

using CellRows = std::vector<std::vector<Cell>>;

// The rows of a frame from (left, top) to (right, bottom) with the eight box characters of
// od_control in frameAttr, the inside blank in insideAttr, and the title (if any) in the middle
// of the top line in titleAttr, a blank on either side, cut to fit.
CellRows frameRows(int left, int top, int right, int bottom, const char* title, std::uint8_t frameAttr,
                   std::uint8_t titleAttr, std::uint8_t insideAttr);

// Puts the rows of cells at (left, top), sending only what the caller does not see already, in
// whatever order and with whatever clears cost the fewest bytes. A blank counts as showing when
// the screen has a blank of its background there: a space's foreground cannot be seen, except
// where the cursor will stand (some terminals draw the cursor in the cell's foreground), so
// that cell gets exactly what is asked. A cursor row of 0 exempts no cell.
void paintRect(Writer& out, int left, int top, const CellRows& rows, int cursorRow, int cursorColumn);

}  // namespace od::kit
