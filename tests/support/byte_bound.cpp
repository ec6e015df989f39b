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
// More than any arrival costs: a position (ESC[25;80H, 8 bytes) lands anywhere.
constexpr int kFar = 9;
constexpr int kAnywhere = -2;  // the source of an arrival by a position
constexpr int kMaxRepeat = 255;
constexpr int kRepeatBytes = 3;
constexpr int kRowsPerRepeat = 5;  // 255 cells touch at most five rows
constexpr int kSaveBytes = 3;      // ESC[s
constexpr int kRestoreBytes = 3;   // ESC[u
// A restore that serves an entry costs at least kRestoreBytes, and one whose own save is charged
// to it kRestoreBytes + kSaveBytes: no restore way beats that, so only paths shorter than this
// from a saved spot matter.
constexpr int kRestoreReach = kSaveBytes;

bool blankGlyph(unsigned char ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }
int background(std::uint8_t attr) { return (attr >> 4) & 7; }
int digits(int n) { return n >= 10 ? 2 : 1; }

// ESC[nA, B, C, D: the count left out for one.
int relativeBytes(int n) { return n == 1 ? 3 : 3 + digits(n); }

// ESC[r;cH with the numbers that mean 1 left out: ESC[H, ESC[5H, ESC[;12H, ESC[5;12H.
int positionBytes(int row, int column) {
  if (column == 1) return row == 1 ? 3 : 3 + digits(row);
  return (row == 1 ? 4 : 4 + digits(row)) + digits(column);
}

// The shortest SGR from one attribute to another (from -1: from one not known, so a reset). The
// reset can be an empty first parameter: ESC[;1;36m.
int sgrBytes(int from, std::uint8_t to) {
  if (from == to) return 0;
  const int fg = to & 7, bg = (to >> 4) & 7;
  const bool bright = to & 0x08, blink = to & 0x80;
  int parts = 0, length = 0;
  auto part = [&](bool needed, int bytes) {
    if (needed) ++parts, length += bytes;
  };
  part(bright, 1);
  part(blink, 1);
  part(fg != 7, 2);
  part(bg != 0, 2);
  const int reset = parts == 0 ? 3 : 3 + length + parts;
  if (from < 0 || ((from & 0x08) && !bright) || ((from & 0x80) && !blink)) return reset;
  parts = length = 0;
  part(bright && !(from & 0x08), 1);
  part(blink && !(from & 0x80), 1);
  part(fg != (from & 7), 2);
  part(bg != ((from >> 4) & 7), 2);
  return std::min(reset, 2 + length + parts);
}

// ^V^A a (bits 0-6, blink off), then ^V^B for blink.
int avatarAttrBytes(int from, std::uint8_t to) {
  if (from == to) return 0;
  if (!(to & 0x80)) return 3;
  return from == (to & 0x7F) ? 2 : 5;
}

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
  // The spots ESC[u may go back to without an ESC[s of the change's own (two when the screen
  // scrolls: the saved spot is a place on the screen, not in the text), -1 unknown.
  std::array<int, 2> savedCells{-1, -1};
  bool startAbove = false;  // the cursor is above the screen (counted where the cells end up)
  std::size_t fixed = 0;  // the clear's bytes
};

struct Rules {
  TerminalMode mode;
  bool repeats;  // AVATAR ^Y may be used
  GlyphBytes glyphBytes;
  bool avatar() const { return mode == TerminalMode::Avatar; }
  int clearToEnd() const { return avatar() ? 2 : 3; }
  // An AVATAR terminal knows the ANSI sequences too.
  int attrBytes(int from, std::uint8_t to) const {
    const int ansi = sgrBytes(from, to);
    return avatar() ? std::min(ansi, avatarAttrBytes(from, to)) : ansi;
  }
  int leastAttrOp() const { return avatar() ? 2 : 3; }  // ^V^B, ESC[m
  // The cheapest that ends in some attribute of this background, from one of another.
  int setBackground(int bg) const {
    if (avatar()) return 3;
    return bg == 0 ? 3 : 5;
  }
  int anywhere(int cell) const {
    static const std::array<int, kCells> ansi = [] {
      std::array<int, kCells> t;
      for (int i = 0; i < kCells; ++i) t[i] = positionBytes(i / kScreenColumns + 1, i % kScreenColumns + 1);
      return t;
    }();
    return avatar() ? std::min(ansi[cell], 4) : ansi[cell];  // ^V^H r c
  }
};

// The cheapest SGR (or AVATAR command) into each attribute from any other, worked out once.
struct AttrTable {
  std::array<std::array<int, 256>, 256> bytes;  // [from][to]
  std::array<int, 256> fromAny;
};
const AttrTable& attrTable(const Rules& rules) {
  static const auto make = [](bool avatar) {
    AttrTable t;
    const Rules r{avatar ? TerminalMode::Avatar : TerminalMode::Ansi, false, nullptr};
    for (int to = 0; to < 256; ++to) {
      t.fromAny[to] = kFar * 4;
      for (int from = 0; from < 256; ++from) {
        t.bytes[from][to] = r.attrBytes(from, static_cast<std::uint8_t>(to));
        if (from != to) t.fromAny[to] = std::min(t.fromAny[to], t.bytes[from][to]);
      }
    }
    return t;
  };
  static const AttrTable ansi = make(false), avatar = make(true);
  return rules.avatar() ? avatar : ansi;
}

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
  std::array<bool, 256> wanted{};
  std::array<bool, 8> backgrounds{}, covered{};
  for (int i = 0; i < kCells; ++i) {
    const std::uint8_t attr = after.attr(i / kScreenColumns + 1, i % kScreenColumns + 1);
    if (needs[i] == GlyphTarget) wanted[attr] = true;
    if (needs[i] == BlankTarget) backgrounds[background(attr)] = true;
  }
  for (int a = 0; a < 256; ++a)
    if (wanted[a]) covered[background(static_cast<std::uint8_t>(a))] = true;
  if (startAttr >= 0) covered[background(static_cast<std::uint8_t>(startAttr))] = true;
  // The attributes the terminal may hold just before it takes one the glyphs need: another one
  // they need, the one it starts in, or one in a background only blanks need (whose setting is
  // counted apart). From anything else, the setting of that other one comes on top.
  std::array<bool, 256> before{};
  for (int a = 0; a < 256; ++a)
    before[a] = wanted[a] || a == startAttr || (backgrounds[background(static_cast<std::uint8_t>(a))] && !covered[background(static_cast<std::uint8_t>(a))]);
  const AttrTable& table = attrTable(rules);
  std::vector<int> costs;
  for (int a = 0; a < 256; ++a) {
    if (!wanted[a] || a == startAttr) continue;
    int cost = rules.leastAttrOp() + table.fromAny[a];
    for (int b = 0; b < 256; ++b)
      if (before[b] && b != a) cost = std::min(cost, table.bytes[b][a]);
    costs.push_back(cost);
  }
  for (int b = 0; b < 8; ++b)
    if (backgrounds[b] && !covered[b]) costs.push_back(rules.setBackground(b));
  std::size_t total = 0;
  for (int c : costs) total += static_cast<std::size_t>(c);
  // An unknown attribute may be one of them already, or the first may be set from it at no cost
  // counted here: the dearest is left out.
  if (startAttr < 0 && !costs.empty()) total -= static_cast<std::size_t>(*std::max_element(costs.begin(), costs.end()));
  return total;
}

// The cursor's way between glyph targets (see the header).
class Paths {
 public:
  Paths(const std::array<Need, kCells>& needs, const Rules& rules) : needs_(needs), rules_(rules) {}

  std::size_t cost(int startCell, bool startAbove, const std::array<int, 2>& savedCells) {
    std::vector<int> entries;
    for (int i = 0; i < kCells; ++i)
      if (needs_[i] == GlyphTarget && (i == 0 || needs_[i - 1] != GlyphTarget)) entries.push_back(i);
    if (entries.empty()) return 0;
    spread();
    std::array<int, kCells> fromStart;
    fromStart.fill(startCell < 0 && !startAbove ? 0 : kFar);
    if (startCell >= 0) {
      single({startCell}, 0, fromStart);
    } else if (startAbove) {
      // Into the top row somewhere, a line feed at least.
      std::vector<int> top;
      for (int c = 0; c < kScreenColumns; ++c) top.push_back(c);
      single(top, 1, fromStart);
    }
    std::vector<int> direct;
    for (int q : entries) {
      int arrival = kFar;
      for (int k = 0; k < labels_[q].count; ++k)
        if (labels_[q].label[k].source != q) arrival = std::min(arrival, labels_[q].label[k].distance);
      direct.push_back(arrival);
    }
    std::vector<int> v = withRestores(entries, direct);
    // A spot saved before the change began serves restores without a save of its own. Known,
    // it lowers the shares it can; not known, it may be anywhere, and lowers them by no more
    // than one save's bytes (as a spot of the change's own would, less its save).
    int presaved = kSaveBytes;
    if (savedCells[0] >= 0) {
      std::vector<int> spots;
      for (int spot : savedCells)
        if (spot >= 0) spots.push_back(spot);
      std::array<int, kCells> fromSaved;
      fromSaved.fill(kFar);
      single(spots, 0, fromSaved);
      for (std::size_t k = 0; k < v.size(); ++k) v[k] = std::min(v[k], kRestoreBytes + fromSaved[entries[k]]);
      presaved = 0;
    }
    // One entry, the first reached, comes from the start instead.
    int sum = 0, over = 0;
    for (std::size_t k = 0; k < v.size(); ++k) sum += v[k], over += std::max(0, v[k] - kRestoreBytes);
    int best = sum;
    for (std::size_t k = 0; k < v.size(); ++k) {
      const int first = std::min(v[k], fromStart[entries[k]]);
      const int rest = over - std::max(0, v[k] - kRestoreBytes) + std::max(0, first - kRestoreBytes);
      best = std::min(best, sum - v[k] + first - std::min(presaved, rest));
    }
    return static_cast<std::size_t>(std::max(0, best));
  }

 private:
  struct Label {
    int distance, source;
  };
  struct Nearest {
    Label label[2];
    int count = 0;
  };

  // A print's byte on the way: over a blank target it is counted with the blanks; a repeat's
  // steps are free.
  int printBytes(int i) const { return rules_.repeats || needs_[i] == BlankTarget ? 0 : 1; }

  // Calls visit(next, bytes) for each move out of cell i, reached d bytes from its source, that
  // may beat the position of the cell it lands on (which reaches every cell from anywhere).
  template <typename Visit>
  void moves(int i, int d, Visit visit) const {
    const int r = i / kScreenColumns, c = i % kScreenColumns;
    auto go = [&](int next, int bytes) {
      if (d + bytes < rules_.anywhere(next)) visit(next, bytes);
    };
    go(r * kScreenColumns, 1);  // CR
    if (r + 1 < kScreenRows) {
      go(i + kScreenColumns, 1);        // LF
      go((r + 1) * kScreenColumns, 1);  // LF that also returns
    }
    if (c > 0) go(i - 1, 1);  // BS
    go(r * kScreenColumns + std::min(kScreenColumns - 1, (c / 8 + 1) * 8), 1);  // TAB
    if (i + 1 < kCells) go(i + 1, printBytes(i));
    if (rules_.avatar()) {  // ^V^C .. ^V^F
      if (r > 0) go(i - kScreenColumns, 2);
      if (r + 1 < kScreenRows) go(i + kScreenColumns, 2);
      if (c > 0) go(i - 1, 2);
      if (c + 1 < kScreenColumns) go(i + 1, 2);
    }
    // ESC[nA, B, C, D; none beats a position from 4 bytes on.
    if (d + relativeBytes(1) >= kFar - 1) return;
    const auto fits = [&](int n) { return d + relativeBytes(n) < kFar - 1; };
    for (int n = 1; n <= r && fits(n); ++n) go(i - n * kScreenColumns, relativeBytes(n));
    for (int n = 1; r + n < kScreenRows && fits(n); ++n) go(i + n * kScreenColumns, relativeBytes(n));
    for (int n = 1; c + n < kScreenColumns && fits(n); ++n) go(i + n, relativeBytes(n));
    for (int n = 1; n <= c && fits(n); ++n) go(i - n, relativeBytes(n));
  }

  // Every cell's two nearest sources of arrival: the place just after printing a glyph target,
  // or a position from anywhere.
  void spread() {
    for (Nearest& l : labels_) l.count = 0;
    std::array<std::vector<std::pair<int, int>>, kFar> queue;  // (cell, source) by distance
    for (int p = 0; p < kCells; ++p) {
      if (needs_[p] == GlyphTarget) {
        if (p + 1 < kCells) queue[0].push_back({p + 1, p});
        // A print in the last column leaves the cursor there (the wrap comes with the next glyph).
        if (p % kScreenColumns == kScreenColumns - 1) queue[0].push_back({p, p});
      }
      queue[rules_.anywhere(p)].push_back({p, kAnywhere});
    }
    for (int d = 0; d < kFar; ++d)
      for (std::size_t k = 0; k < queue[d].size(); ++k) {
        const auto [cell, source] = queue[d][k];
        Nearest& here = labels_[cell];
        if (here.count == 2 || (here.count == 1 && here.label[0].source == source)) continue;
        here.label[here.count++] = Label{d, source};
        moves(cell, d, [&](int next, int bytes) {
          if (labels_[next].count < 2) queue[d + bytes].push_back({next, source});
        });
      }
  }

  void single(const std::vector<int>& starts, int first, std::array<int, kCells>& distance) const {
    std::array<std::vector<int>, kFar> queue;
    // A way through a position costs no less than the arrivals the spread found already.
    queue[first] = starts;
    for (int d = 0; d < kFar; ++d)
      for (std::size_t k = 0; k < queue[d].size(); ++k) {
        const int cell = queue[d][k];
        if (distance[cell] <= d) continue;
        distance[cell] = d;
        moves(cell, d, [&](int next, int bytes) {
          if (distance[next] > d + bytes) queue[d + bytes].push_back(next);
        });
      }
  }

  // The cells from which an entry is reached in fewer than kRestoreReach bytes, and how.
  std::vector<std::pair<int, int>> near(int q) const {
    std::vector<std::pair<int, int>> found;  // (cell, bytes)
    std::array<std::vector<int>, kRestoreReach> queue;
    // Cells reached already, marked with this search's number.
    static thread_local std::array<unsigned, kCells> seen{};
    static thread_local unsigned search = 0;
    if (++search == 0) seen.fill(0), search = 1;
    queue[0].push_back(q);
    for (int d = 0; d < kRestoreReach; ++d)
      for (std::size_t k = 0; k < queue[d].size(); ++k) {
        const int t = queue[d][k];
        if (seen[t] == search) continue;
        seen[t] = search;
        found.push_back({t, d});
        // The moves into t, backwards.
        auto from = [&](int s, int bytes) {
          if (s >= 0 && s < kCells && d + bytes < kRestoreReach) queue[d + bytes].push_back(s);
        };
        const int tr = t / kScreenColumns, tc = t % kScreenColumns;
        if (t > 0) from(t - 1, printBytes(t - 1));  // a print (in the last column, it wraps)
        if (tc == 0) {
          for (int c = 0; c < kScreenColumns; ++c) from(tr * kScreenColumns + c, 1);  // CR
          if (tr > 0)
            for (int c = 0; c < kScreenColumns; ++c) from((tr - 1) * kScreenColumns + c, 1);  // LF that returns
        }
        if (tr > 0) from(t - kScreenColumns, 1);  // LF
        if (tc + 1 < kScreenColumns) from(t + 1, 1);  // BS
        for (int c = std::max(0, tc - 8); c < tc; ++c)
          if (std::min(kScreenColumns - 1, (c / 8 + 1) * 8) == tc) from(tr * kScreenColumns + c, 1);  // TAB
        if (rules_.avatar()) {
          if (tr + 1 < kScreenRows) from(t + kScreenColumns, 2);
          if (tr > 0) from(t - kScreenColumns, 2);
          if (tc + 1 < kScreenColumns) from(t + 1, 2);
          if (tc > 0) from(t - 1, 2);
        }
      }
    return found;
  }

  // Each entry's share of the way there when restores of saved spots may be used: a restore
  // reaches an entry q for kRestoreBytes and the way from the saved spot s, and every spot saved
  // costs kSaveBytes once, however many it serves. The least over every choice of saved spots
  // is bounded from below by a feasible dual of that choice (an uncapacitated facility location):
  // shares v_q no more than the entry's way without restores, such that for every spot s the
  // shares above kRestoreBytes + way(s, q) add up to no more than kSaveBytes. They are raised a
  // byte at a time while that holds.
  std::vector<int> withRestores(const std::vector<int>& entries, const std::vector<int>& direct) const {
    std::vector<int> v(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) v[k] = std::min(direct[k], kRestoreBytes);
    std::vector<std::vector<std::pair<int, int>>> around(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k)
      if (direct[k] > kRestoreBytes) around[k] = near(entries[k]);
    std::vector<int> slack(kCells, kSaveBytes);
    for (int level = kRestoreBytes + 1; level <= kRestoreBytes + kSaveBytes; ++level)
      for (std::size_t k = 0; k < entries.size(); ++k) {
        if (v[k] != level - 1 || direct[k] < level) continue;
        bool room = true;
        for (const auto& [s, bytes] : around[k])
          if (kRestoreBytes + bytes < level && slack[s] < 1) room = false;
        if (!room) continue;
        for (const auto& [s, bytes] : around[k])
          if (kRestoreBytes + bytes < level) --slack[s];
        v[k] = level;
      }
    return v;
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
  return total + Paths(needs, rules).cost(way.startCell, way.startAbove, way.savedCells);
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
  old.savedCells[0] = (before.savedRow() - 1) * kScreenColumns + before.savedColumn() - 1;
  starts.push_back(old);
  auto clearedIn = [&](std::uint8_t attr, std::size_t bytes, int startAttr) {
    Way w;
    for (Have& h : w.have) h.cell = Cell{' ', attr};
    w.startAttr = startAttr;
    w.fixed = bytes;
    w.savedCells = old.savedCells;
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
        // Restored before the scroll, the saved spot is k rows higher in the text.
        const int saved = way.savedCells[0];
        way.savedCells[1] = saved >= k * kScreenColumns ? saved - k * kScreenColumns : -1;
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
