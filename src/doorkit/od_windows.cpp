// Boxes, windows and the saved screen. All of them are cells painted through the writer;
// taking a window away or restoring a saved screen sends only the cells that differ from what
// the caller sees now.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "doorkit/screen/cell_rects.h"
#include "doorkit/od.h"
#include "doorkit/session.h"
#include "doorkit/screen/writer.h"

namespace od {
namespace {

using kit::Cell;
using kit::kScreenColumns;
using kit::kScreenRows;

// Marks a buffer filled by od_save_screen, in its last two bytes.
constexpr unsigned char kSavedMarker[2] = {'K', 'S'};
constexpr int kCellBytes = kScreenRows * kScreenColumns * 2;
static_assert(kCellBytes + 5 == kScreenBufferSize);

struct Window {
  int left, top, right, bottom;
  std::vector<Cell> under;  // the cells the window covers, row by row
  int row, column;
  std::uint8_t attr;
};

// Windows still open. The kit owns them, so that one open when the run ends (the line dropped
// during a question) is freed with the session.
std::vector<std::unique_ptr<Window>> g_openWindows;

bool validRectangle(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= kScreenColumns && bottom <= kScreenRows && left < right && top < bottom;
}

// Draws the rows at (left, top). A plain caller cannot be positioned: the rows come out as
// lines of text from where the cursor is.
void drawRows(kit::Writer& out, int left, int top, const kit::CellRows& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<Cell>& row = rows[i];
    if (out.addressable()) {
      out.paintRow(top + static_cast<int>(i), left, row.data(), static_cast<int>(row.size()), true);
      continue;
    }
    if (i > 0) out.text("\r\n");
    std::string line;
    for (const Cell& c : row) line.push_back(static_cast<char>(c.ch));
    out.text(line);
  }
}

// The saved cells of a rectangle, row by row, as rows.
kit::CellRows rowsOf(const Cell* cells, int width, int height) {
  kit::CellRows rows;
  for (int r = 0; r < height; ++r) rows.emplace_back(cells + r * width, cells + (r + 1) * width);
  return rows;
}

}  // namespace

bool od_draw_box(int left, int top, int right, int bottom) {
  if (!validRectangle(left, top, right, bottom)) return false;
  kit::Writer out;
  const std::uint8_t attr = out.model().currentAttr();
  drawRows(out, left, top, kit::frameRows(left, top, right, bottom, nullptr, attr, attr, attr));
  return true;
}

void* od_window_create(int left, int top, int right, int bottom, const char* title, int borderColour,
                       int titleColour, int insideColour, int /*reserved*/) {
  if (!validRectangle(left, top, right, bottom)) return nullptr;
  kit::Writer out;
  kit::ScreenModel& model = out.model();
  auto window = std::make_unique<Window>(
      Window{left, top, right, bottom, {}, model.cursorRow(), model.cursorColumn(), model.currentAttr()});
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) window->under.push_back(model.cell(r, c));

  const auto rows = kit::frameRows(left, top, right, bottom, title, static_cast<std::uint8_t>(borderColour),
                                   static_cast<std::uint8_t>(titleColour), static_cast<std::uint8_t>(insideColour));
  if (out.addressable()) {
    kit::paintRect(out, left, top, rows, top + 1, left + 1);
  } else {
    drawRows(out, left, top, rows);
  }
  out.moveTo(top + 1, left + 1);
  out.setAttr(static_cast<std::uint8_t>(insideColour));
  g_openWindows.push_back(std::move(window));
  return g_openWindows.back().get();
}

bool od_window_remove(void* handle) {
  auto open = std::find_if(g_openWindows.begin(), g_openWindows.end(),
                           [&](const std::unique_ptr<Window>& w) { return w.get() == handle; });
  if (open == g_openWindows.end()) return false;
  std::unique_ptr<Window> window = std::move(*open);
  g_openWindows.erase(open);
  kit::Writer out;
  // A plain caller's screen cannot be put back; its text stays as it scrolled by.
  if (!out.addressable()) return true;
  kit::paintRect(out, window->left, window->top,
                 rowsOf(window->under.data(), window->right - window->left + 1, window->bottom - window->top + 1),
                 window->row, window->column);
  out.moveTo(window->row, window->column);
  out.setAttr(window->attr);
  return true;
}

// Layout: 80 x 25 cells of character and attribute, row by row; cursor row; cursor column;
// attribute; the two marker bytes.
bool od_save_screen(void* buffer) {
  if (!buffer) return false;
  const kit::ScreenModel& model = kit::screen();
  auto* out = static_cast<unsigned char*>(buffer);
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      *out++ = model.ch(r, c);
      *out++ = model.attr(r, c);
    }
  *out++ = static_cast<unsigned char>(model.cursorRow());
  *out++ = static_cast<unsigned char>(model.cursorColumn());
  *out++ = model.currentAttr();
  *out++ = kSavedMarker[0];
  *out = kSavedMarker[1];
  return true;
}

bool od_restore_screen(void* buffer) {
  if (!buffer) return false;
  const auto* in = static_cast<const unsigned char*>(buffer);
  if (in[kCellBytes + 3] != kSavedMarker[0] || in[kCellBytes + 4] != kSavedMarker[1]) return false;
  kit::Writer out;
  // Without cursor positioning nothing can be put back: the caller keeps what it sees.
  if (!out.addressable()) return false;
  std::vector<Cell> cells(kScreenRows * kScreenColumns);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = Cell{in[2 * i], in[2 * i + 1]};
  kit::paintRect(out, 1, 1, rowsOf(cells.data(), kScreenColumns, kScreenRows), in[kCellBytes], in[kCellBytes + 1]);
  out.moveTo(in[kCellBytes], in[kCellBytes + 1]);
  out.setAttr(in[kCellBytes + 2]);
  return true;
}

}  // namespace od

namespace od::kit {
void forgetWindows() { g_openWindows.clear(); }
}  // namespace od::kit
