// The pop-up menu: a framed list of entries with hot keys and a highlight bar. The screen under
// it is saved when it opens and put back when it closes, which sends only the cells it covered.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "doorkit/screen/cell_rects.h"
#include "doorkit/screen/encoder.h"
#include "doorkit/od.h"
#include "doorkit/screen/writer.h"

namespace od {
namespace {

using kit::Cell;

constexpr std::uint8_t kFrameAttr = 0x1F;    // bright white on blue
constexpr std::uint8_t kTitleAttr = 0x1E;    // yellow on blue
constexpr std::uint8_t kItemAttr = 0x1F;
constexpr std::uint8_t kHotAttr = 0x1E;
constexpr std::uint8_t kBarAttr = 0x70;      // black on white
constexpr std::uint8_t kBarHotAttr = 0x74;   // red on white
constexpr int kEscape = 27;

struct MenuItem {
  std::string text;       // as shown, without the '^'
  int hot = -1;           // index of the hot key in text, -1 for none
};

// "a|^b c|..." into entries; the first '^' of an entry marks the character after it.
std::vector<MenuItem> parseItems(const char* items) {
  std::vector<MenuItem> list(1);
  for (const char* p = items; *p; ++p) {
    MenuItem& item = list.back();
    if (*p == '|') {
      list.emplace_back();
    } else if (*p == '^' && item.hot < 0 && p[1] && p[1] != '|') {
      item.hot = static_cast<int>(item.text.size());
    } else {
      item.text.push_back(*p);
    }
  }
  return list;
}

int upper(int key) { return key <= 0xFF ? std::toupper(key) : key; }

// The entry whose hot key this is, or -1.
int entryForHotKey(const std::vector<MenuItem>& items, int key) {
  if (key > 0xFF) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (item.hot >= 0 && upper(static_cast<unsigned char>(item.text[static_cast<std::size_t>(item.hot)])) == upper(key))
      return static_cast<int>(i);
  }
  return -1;
}

class PopupMenu {
 public:
  PopupMenu(const char* title, std::vector<MenuItem> items, int column, int row) : items_(std::move(items)) {
    const int titleLength = title ? static_cast<int>(std::string_view(title).size()) : 0;
    int inside = titleLength > 0 ? titleLength + 2 : 0;
    for (const MenuItem& item : items_) inside = std::max(inside, static_cast<int>(item.text.size()));
    inside = std::clamp(inside, 1, kit::kScreenColumns - 2);
    items_.resize(std::min<std::size_t>(items_.size(), kit::kScreenRows - 2));  // what the screen can hold
    width_ = inside + 2;
    const int height = static_cast<int>(items_.size()) + 2;
    // Kept on the screen: moved left or up as far as it needs.
    left_ = std::clamp(column, 1, kit::kScreenColumns - width_ + 1);
    top_ = std::clamp(row, 1, kit::kScreenRows - height + 1);
    frame_ = kit::frameRows(left_, top_, left_ + width_ - 1, top_ + height - 1, title, kFrameAttr, kTitleAttr,
                            kItemAttr);
  }

  int entries() const { return static_cast<int>(items_.size()); }
  const std::vector<MenuItem>& items() const { return items_; }

  // Draws the menu with the bar on entry `bar`, sending what changed since it was last drawn.
  void draw(int bar) {
    kit::CellRows rows = frame_;
    for (int i = 0; i < entries(); ++i) {
      const MenuItem& item = items_[static_cast<std::size_t>(i)];
      std::vector<Cell>& cells = rows[static_cast<std::size_t>(i) + 1];
      const bool lit = i == bar;
      for (int c = 1; c + 1 < width_; ++c) {
        const bool inText = c - 1 < static_cast<int>(item.text.size());
        const unsigned char ch = inText ? static_cast<unsigned char>(item.text[static_cast<std::size_t>(c - 1)]) : ' ';
        const bool hot = c - 1 == item.hot;
        cells[static_cast<std::size_t>(c)] = Cell{ch, hot ? (lit ? kBarHotAttr : kHotAttr) : (lit ? kBarAttr : kItemAttr)};
      }
    }
    kit::Writer out;
    const int cursorRow = top_ + 1 + bar, cursorColumn = left_ + 1;
    kit::paintRect(out, left_, top_, rows, cursorRow, cursorColumn);
    out.moveTo(cursorRow, cursorColumn);
  }

 private:
  std::vector<MenuItem> items_;
  int left_ = 1, top_ = 1, width_ = 3;
  kit::CellRows frame_;
};

// Runs the menu's keys; the 1-based entry picked, or 0.
int choose(PopupMenu& menu) {
  const int count = menu.entries();
  int bar = 0;
  for (;;) {
    menu.draw(bar);
    const int key = od_get_key(true);
    if (key == 0 || key == kEscape) return 0;  // 0: the line is gone
    if (key == '\r') return bar + 1;
    const int hot = entryForHotKey(menu.items(), key);
    if (hot >= 0) return hot + 1;
    // The keypad's 8 and 2 move the bar when Num Lock turns its arrows into digits.
    if (key == KeyUp || key == '8') bar = (bar + count - 1) % count;
    else if (key == KeyDown || key == '2') bar = (bar + 1) % count;
    else if (key == KeyHome || key == KeyPageUp) bar = 0;
    else if (key == KeyEnd || key == KeyPageDown) bar = count - 1;
  }
}

}  // namespace

int od_popup_menu(const char* title, const char* items, int column, int row, int /*level*/, unsigned /*flags*/) {
  // The menu needs cursor positioning; a plain caller gets no menu and so no choice.
  if (!items || !*items || !kit::encoderFor(kit::callerMode()).addressable()) return 0;
  PopupMenu menu(title, parseItems(items), column, row);
  std::vector<unsigned char> under(kScreenBufferSize);
  od_save_screen(under.data());
  const int chosen = choose(menu);
  od_restore_screen(under.data());
  return chosen;
}

}  // namespace od
