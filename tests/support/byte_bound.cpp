// The byte bound of a screen change: each way the change could be made (no clear, a clear in
// each colour, k scrolls; AVATAR with or without repeats) bounded apart, the least taken.
#include "support/byte_bound.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using od::kit::Cell;
using od::kit::kScreenColumns;
using od::kit::kScreenRows;
using od::kit::ScreenModel;
using od::kit::TerminalMode;

constexpr int kCells = kScreenRows * kScreenColumns;
// No arrival costs more: a position lands anywhere for 4 bytes (ESC[5H, ^V^H r c), and ESC[u for
// 3 only after an ESC[s of 3 there, or 1 step off at least.
constexpr int kUnreachable = 4;
constexpr int kHomeBytes = 3;  // ESC[H, from anywhere to the first cell
constexpr int kUpBytes = 3;    // ESC[A
constexpr int kAnywhere = -2;  // the source of an arrival from anywhere (a position)
constexpr int kMaxRepeat = 255;
constexpr int kRepeatBytes = 3;
constexpr int kRowsPerRepeat = 5;  // 255 cells touch at most five rows

bool blankGlyph(unsigned char ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }
int background(std::uint8_t attr) { return (attr >> 4) & 7; }

// What a cell of the screen the change starts from shows.
struct Have {
  Cell cell;
  bool anything = false;  // unsure: taken as showing whatever is wanted
  bool anyBlank = false;  // scrolled in: a blank of any colour
};

enum Need : std::uint8_t { Unchanged, GlyphTarget, BlankTarget };

struct Way {
  std::array<Have, kCells> have;
  int startAttr = -1;   // the terminal's attribute, -1 unknown
  int startCell = -1;   // the cursor, -1 unknown
  bool startAbove = false;  // the cursor is above the screen (counted where the cells end up)
  std::size_t fixed = 0;  // the clear's bytes
};

struct Rules {
  TerminalMode mode;
  bool repeats;  // AVATAR ^Y may be used
  GlyphBytes glyphBytes;
  int clearToEnd() const { return mode == TerminalMode::Avatar ? 2 : 3; }
  int stepBytes() const { return mode == TerminalMode::Avatar ? 2 : kUnreachable; }  // ^V^C..^V^F
  // The cheapest operation that ends in this attribute, from any other.
  int setAttr(std::uint8_t attr) const {
    if (mode == TerminalMode::Avatar) return (attr & 0x80) ? 2 : 3;
    if (attr == 0x07) return 3;
    return (attr & 0x88) ? 4 : 5;
  }
  // The cheapest that ends in some attribute of this background, from one of another.
  int setBackground(int bg) const {
    if (mode == TerminalMode::Avatar) return 3;
    return bg == 0 ? 3 : 5;
  }
};

Need need(const Have& h, const Cell& w) {
  if (h.anything) return Unchanged;
  if (blankGlyph(w.ch)) {
    if (h.anyBlank) return Unchanged;
    return blankGlyph(h.cell.ch) && background(h.cell.attr) == background(w.attr) ? Unchanged : BlankTarget;
  }
  return !h.anyBlank && h.cell == w ? Unchanged : GlyphTarget;
}

std::size_t glyphPart(const std::array<Need, kCells>& needs, const ScreenModel& after, const Rules& rules) {
  std::size_t total = 0;
  if (!rules.repeats) {
    for (int i = 0; i < kCells; ++i)
      if (needs[i] == GlyphTarget) total += static_cast<std::size_t>(rules.glyphBytes(after.ch(i / kScreenColumns + 1, i % kScreenColumns + 1)));
    return total;
  }
  // Per glyph: the cheapest cover of its targets by single prints and 255-cell repeats.
  std::array<std::vector<int>, 256> cells;
  for (int i = 0; i < kCells; ++i)
    if (needs[i] == GlyphTarget) cells[after.ch(i / kScreenColumns + 1, i % kScreenColumns + 1)].push_back(i);
  for (int ch = 0; ch < 256; ++ch) {
    const std::vector<int>& at = cells[ch];
    if (at.empty()) continue;
    const std::size_t single = static_cast<std::size_t>(rules.glyphBytes(static_cast<unsigned char>(ch)));
    std::vector<std::size_t> best(at.size() + 1, 0);
    std::size_t first = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
      while (at[i] - at[first] >= kMaxRepeat) ++first;
      best[i + 1] = std::min(best[i] + single, best[first] + kRepeatBytes);
    }
    total += best.back();
  }
  return total;
}

std::size_t blankPart(const std::array<Need, kCells>& needs, const Rules& rules) {
  std::array<std::size_t, kScreenRows + 1> best{};
  for (int r = 1; r <= kScreenRows; ++r) {
    int targets = 0;
    for (int c = 0; c < kScreenColumns; ++c) targets += needs[(r - 1) * kScreenColumns + c] == BlankTarget;
    const std::size_t row = targets == 0 ? 0 : static_cast<std::size_t>(std::min(targets, rules.clearToEnd()));
    best[r] = best[r - 1] + row;
    if (rules.repeats)
      for (int first = std::max(1, r - kRowsPerRepeat + 1); first <= r; ++first)
        best[r] = std::min(best[r], best[first - 1] + kRepeatBytes);
  }
  return best[kScreenRows];
}

std::size_t colourPart(const std::array<Need, kCells>& needs, const ScreenModel& after, const Rules& rules, int startAttr) {
  std::array<bool, 256> exact{};
  std::array<bool, 8> backgrounds{}, covered{};
  for (int i = 0; i < kCells; ++i) {
    const std::uint8_t attr = after.attr(i / kScreenColumns + 1, i % kScreenColumns + 1);
    if (needs[i] == GlyphTarget) exact[attr] = true;
    if (needs[i] == BlankTarget) backgrounds[background(attr)] = true;
  }
  std::vector<int> costs;
  for (int a = 0; a < 256; ++a) {
    if (!exact[a]) continue;
    covered[background(static_cast<std::uint8_t>(a))] = true;
    if (a != startAttr) costs.push_back(rules.setAttr(static_cast<std::uint8_t>(a)));
  }
  if (startAttr >= 0) covered[background(static_cast<std::uint8_t>(startAttr))] = true;
  for (int b = 0; b < 8; ++b)
    if (backgrounds[b] && !covered[b]) costs.push_back(rules.setBackground(b));
  std::size_t total = 0;
  for (int c : costs) total += static_cast<std::size_t>(c);
  // An unknown attribute may be the one whose setting costs most.
  if (startAttr < 0 && !costs.empty()) total -= static_cast<std::size_t>(*std::max_element(costs.begin(), costs.end()));
  return total;
}

// The cursor's way between glyph targets (see the header): shortest paths of at most 2 bytes
// over single-byte moves, AVATAR steps and prints, from the two nearest glyph targets apart.
class Paths {
 public:
  Paths(const std::array<Need, kCells>& needs, const Rules& rules) : needs_(needs), rules_(rules) {}

  std::size_t cost(int startCell, bool startAbove) {
    std::vector<int> entries;
    for (int i = 0; i < kCells; ++i)
      if (needs_[i] == GlyphTarget && (i == 0 || needs_[i - 1] != GlyphTarget)) entries.push_back(i);
    if (entries.empty()) return 0;
    spread();
    std::array<int, kCells> fromStart;
    fromStart.fill(startCell < 0 && !startAbove ? 0 : kUnreachable);
    if (startCell >= 0) {
      single({startCell}, 0, fromStart);
    } else if (startAbove) {
      // Into the top row somewhere, a line feed at least.
      std::vector<int> top;
      for (int c = 0; c < kScreenColumns; ++c) top.push_back(c);
      single(top, 1, fromStart);
    }
    std::size_t total = 0;
    int largestSaving = -kUnreachable;
    for (int q : entries) {
      int arrival = kUnreachable;
      for (int k = 0; k < labels_[q].count; ++k)
        if (labels_[q].label[k].source != q) arrival = std::min(arrival, labels_[q].label[k].distance);
      total += static_cast<std::size_t>(arrival);
      largestSaving = std::max(largestSaving, arrival - fromStart[q]);
    }
    // One entry, the first reached, comes from the start instead.
    return static_cast<std::size_t>(static_cast<int>(total) - largestSaving);
  }

 private:
  struct Label {
    int distance, source;
  };
  struct Nearest {
    Label label[2];
    int count = 0;
  };

  // Calls visit(next, bytes) for each move out of cell i.
  template <typename Visit>
  void moves(int i, Visit visit) const {
    const int r = i / kScreenColumns, c = i % kScreenColumns;
    visit(r * kScreenColumns, 1);  // CR
    if (r + 1 < kScreenRows) {
      visit(i + kScreenColumns, 1);            // LF
      visit((r + 1) * kScreenColumns, 1);      // LF that also returns
    }
    if (c > 0) visit(i - 1, 1);  // BS
    visit(r * kScreenColumns + std::min(kScreenColumns - 1, (c / 8 + 1) * 8), 1);  // TAB
    if (r > 0) visit(i - kScreenColumns, kUpBytes);
    const int step = rules_.stepBytes();
    if (step < kUnreachable) {
      if (r > 0) visit(i - kScreenColumns, step);
      if (r + 1 < kScreenRows) visit(i + kScreenColumns, step);
      if (c + 1 < kScreenColumns) visit(i + 1, step);
    }
    // A print: over a blank target its byte is counted with the blanks; a repeat's steps are free.
    const int print = rules_.repeats || needs_[i] == BlankTarget ? 0 : 1;
    if (i + 1 < kCells) visit(i + 1, print);
  }

  // Every cell's two nearest glyph targets (by the cursor's place just after printing them).
  void spread() {
    for (Nearest& l : labels_) l.count = 0;
    std::array<std::vector<std::pair<int, int>>, kUnreachable> queue;  // (cell, source) by distance
    for (int p = 0; p < kCells; ++p)
      if (needs_[p] == GlyphTarget) {
        if (p + 1 < kCells) queue[0].push_back({p + 1, p});
        // A print in the last column leaves the cursor there (the wrap comes with the next glyph).
        if (p % kScreenColumns == kScreenColumns - 1) queue[0].push_back({p, p});
      }
    queue[kHomeBytes].push_back({0, kAnywhere});
    for (int d = 0; d < kUnreachable; ++d)
      for (std::size_t k = 0; k < queue[d].size(); ++k) {
        const auto [cell, source] = queue[d][k];
        Nearest& here = labels_[cell];
        if (here.count == 2 || (here.count == 1 && here.label[0].source == source)) continue;
        here.label[here.count++] = Label{d, source};
        moves(cell, [&](int next, int bytes) {
          if (d + bytes < kUnreachable) queue[d + bytes].push_back({next, source});
        });
      }
  }

  void single(const std::vector<int>& starts, int first, std::array<int, kCells>& distance) const {
    std::array<std::vector<int>, kUnreachable> queue;
    queue[first] = starts;
    queue[kHomeBytes].push_back(0);
    for (int d = 0; d < kUnreachable; ++d)
      for (std::size_t k = 0; k < queue[d].size(); ++k) {
        const int cell = queue[d][k];
        if (distance[cell] <= d) continue;
        distance[cell] = d;
        moves(cell, [&](int next, int bytes) {
          if (d + bytes < kUnreachable) queue[d + bytes].push_back(next);
        });
      }
  }

  const std::array<Need, kCells>& needs_;
  const Rules& rules_;
  std::array<Nearest, kCells> labels_;
};

std::size_t wayBound(const Way& way, const ScreenModel& after, const Rules& rules, std::size_t cutOff) {
  std::array<Need, kCells> needs;
  for (int i = 0; i < kCells; ++i) needs[i] = need(way.have[i], after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1));
  std::size_t total = way.fixed + glyphPart(needs, after, rules);
  if (total >= cutOff) return total;
  total += blankPart(needs, rules) + colourPart(needs, after, rules, way.startAttr);
  if (total >= cutOff) return total;
  return total + Paths(needs, rules).cost(way.startCell, way.startAbove);
}

// The screen moved up k rows, k rows of any blank coming in at the bottom.
void scroll(Way& way, int k) {
  for (int i = 0; i < kCells; ++i) {
    if (i + k * kScreenColumns < kCells) {
      way.have[i] = way.have[i + k * kScreenColumns];
    } else {
      way.have[i] = Have{};
      way.have[i].anyBlank = true;
    }
  }
}

}  // namespace

int cp437GlyphBytes(unsigned char) { return 1; }

int utf8GlyphBytes(unsigned char ch) {
  return static_cast<int>(od::kit::encoderFor(TerminalMode::Ansi, od::kit::Charset::Utf8).glyphLength(ch));
}

GlyphBytes sessionGlyphBytes() {
  return od::kit::callerCharset() == od::kit::Charset::Utf8 ? utf8GlyphBytes : cp437GlyphBytes;
}

std::size_t byteBound(const ScreenModel& before, const ScreenModel& after, TerminalMode mode, GlyphBytes glyphBytes) {
  if (mode == TerminalMode::Plain) mode = TerminalMode::Ansi;  // plain text is bounded as ANSI without its moves
  std::vector<Way> starts;
  Way old;
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = before.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    old.have[i] = Have{c, c.unsure, false};
  }
  old.startAttr = before.terminalModes() ? -1 : before.terminalAttr();
  old.startCell = before.cursorCertain() ? (before.cursorRow() - 1) * kScreenColumns + before.cursorColumn() - 1 : -1;
  starts.push_back(old);
  auto clearedIn = [&](std::uint8_t attr, std::size_t bytes, int startAttr) {
    Way w;
    for (Have& h : w.have) h.cell = Cell{' ', attr};
    w.startAttr = startAttr;
    w.fixed = bytes;
    starts.push_back(w);
  };
  for (int b = 0; b < 8; ++b) clearedIn(static_cast<std::uint8_t>(b << 4 | 7), 4, -1);  // ESC[2J
  if (mode == TerminalMode::Avatar) clearedIn(0x03, 1, 0x03);                          // ^L

  std::vector<Rules> rules{Rules{mode, false, glyphBytes}};
  if (mode == TerminalMode::Avatar) rules.push_back(Rules{mode, true, glyphBytes});

  std::size_t best = static_cast<std::size_t>(-1);
  for (const Way& start : starts)
    for (int k = 0; k <= kScreenRows; ++k) {
      Way way = start;
      if (k > 0) {
        scroll(way, k);
        // Counted in the cells where they end up, the cursor starts k rows higher.
        if (way.startCell >= 0) {
          way.startAbove = way.startCell / kScreenColumns < k;
          way.startCell = way.startAbove ? -1 : way.startCell - k * kScreenColumns;
        }
      }
      for (const Rules& r : rules) best = std::min(best, wayBound(way, after, r, best));
    }
  return best;
}
