// Framed rectangles and painting them with the fewest bytes.
#include "doorkit/screen/cell_rects.h"

#include "doorkit/session/control.h"

namespace od::kit {
namespace {

// One row of a frame: first, middle (repeated), last.
std::vector<Cell> frameRow(int width, unsigned char first, unsigned char middle, unsigned char last,
                           std::uint8_t frameAttr, std::uint8_t middleAttr) {
  std::vector<Cell> row;
  row.reserve(static_cast<std::size_t>(width));
  row.push_back(Cell{first, frameAttr});
  for (int i = 2; i < width; ++i) row.push_back(Cell{middle, middleAttr});
  row.push_back(Cell{last, frameAttr});
  return row;
}

}  // namespace

CellRows frameRows(int left, int top, int right, int bottom, const char* title, std::uint8_t frameAttr,
                   std::uint8_t titleAttr, std::uint8_t insideAttr) {
  const unsigned char* b = od_control.boxChars;
  const int width = right - left + 1;
  CellRows rows;
  rows.push_back(frameRow(width, b[BoxUpperLeft], b[BoxTop], b[BoxUpperRight], frameAttr, frameAttr));
  for (int r = top + 1; r < bottom; ++r)
    rows.push_back(frameRow(width, b[BoxLeft], ' ', b[BoxRight], frameAttr, insideAttr));
  rows.push_back(frameRow(width, b[BoxLowerLeft], b[BoxBottom], b[BoxLowerRight], frameAttr, frameAttr));
  if (title && *title) {
    std::string text = std::string(" ") + title + " ";
    if (static_cast<int>(text.size()) > width - 2) text.resize(static_cast<std::size_t>(std::max(width - 2, 0)));
    const int start = (width - static_cast<int>(text.size())) / 2;
    for (std::size_t i = 0; i < text.size(); ++i)
      rows.front()[static_cast<std::size_t>(start) + i] = Cell{static_cast<unsigned char>(text[i]), titleAttr};
  }
  return rows;
}

void paintRect(Writer& out, int left, int top, const CellRows& rows, int cursorRow, int cursorColumn) {
  std::vector<Writer::Spot> spots;
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      const int r = top + static_cast<int>(i), c = left + static_cast<int>(j);
      const Cell& cell = rows[i][j];
      const bool underCursor = r == cursorRow && c == cursorColumn;
      spots.push_back(Writer::Spot{r, c, cell, cell.ch == ' ' && !underCursor});
    }
  out.paintSpots(spots.data(), static_cast<int>(spots.size()));
}

}  // namespace od::kit
