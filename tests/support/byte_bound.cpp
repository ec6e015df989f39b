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

// Cells that are to stay as they are (not unsure): prints on the way leave them alone, so a
// repeat passes over them only where they show what it prints.
using Staying = std::array<bool, kCells>;

std::size_t glyphPart(const std::array<Need, kCells>& needs, const Staying& staying, const ScreenModel& after, const Rules& rules) {
  std::size_t total = 0;
  if (!rules.repeats) {
    for (int i = 0; i < kCells; ++i)
      if (needs[i] == GlyphTarget) total += static_cast<std::size_t>(rules.glyphBytes(after.ch(i / kScreenColumns + 1, i % kScreenColumns + 1)));
    return total;
  }
  // Per glyph and colour: the cheapest cover of its targets by single prints and repeats of up
  // to 255 cells, a repeat passing over no cell that stays unless it shows that glyph in that
  // colour already.
  std::array<int, kCells + 1> stayingBefore{};  // staying cells before each cell
  for (int i = 0; i < kCells; ++i) stayingBefore[i + 1] = stayingBefore[i] + (staying[i] ? 1 : 0);
  std::vector<std::pair<int, int>> targets, alike;  // (glyph and colour, cell)
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    const int key = c.ch << 8 | c.attr;
    if (needs[i] == GlyphTarget) targets.push_back({key, i});
    else if (staying[i]) alike.push_back({key, i});
  }
  std::sort(targets.begin(), targets.end());
  std::sort(alike.begin(), alike.end());
  for (std::size_t from = 0; from < targets.size();) {
    std::size_t to = from;
    while (to < targets.size() && targets[to].first == targets[from].first) ++to;
    const int key = targets[from].first;
    const std::size_t single = static_cast<std::size_t>(rules.glyphBytes(static_cast<unsigned char>(key >> 8)));
    const auto alikeFrom = std::lower_bound(alike.begin(), alike.end(), std::make_pair(key, 0));
    const auto alikeTo = std::lower_bound(alike.begin(), alike.end(), std::make_pair(key + 1, 0));
    // Whether a repeat may run from cell p to cell q.
    auto open = [&](int p, int q) {
      const int stay = stayingBefore[q] - stayingBefore[p + 1];
      const int same = static_cast<int>(std::lower_bound(alikeFrom, alikeTo, std::make_pair(key, q)) -
                                        std::lower_bound(alikeFrom, alikeTo, std::make_pair(key, p + 1)));
      return stay == same;
    };
    const std::size_t n = to - from;
    std::vector<std::size_t> best(n + 1, 0);
    std::size_t first = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const int at = targets[from + i].second;
      if (i > 0 && !open(targets[from + i - 1].second, at)) first = i;
      while (at - targets[from + first].second >= kMaxRepeat) ++first;
      best[i + 1] = std::min(best[i] + single, best[first] + kRepeatBytes);
    }
    total += best.back();
    from = to;
  }
  return total;
}

std::size_t blankPart(const std::array<Need, kCells>& needs, const Staying& staying, const ScreenModel& after, const Rules& rules) {
  std::array<std::size_t, kScreenRows + 1> best{};
  std::array<int, kScreenRows + 1> firstTarget{}, lastTarget{};
  std::array<int, kCells + 1> blocking{};  // cells before each that stay and are not blank
  for (int i = 0; i < kCells; ++i)
    blocking[i + 1] = blocking[i] + (staying[i] && !blankGlyph(after.ch(i / kScreenColumns + 1, i % kScreenColumns + 1)) ? 1 : 0);
  for (int r = 1; r <= kScreenRows; ++r) {
    int targets = 0;
    firstTarget[r] = -1;
    for (int c = 0; c < kScreenColumns; ++c) {
      const int i = (r - 1) * kScreenColumns + c;
      if (needs[i] != BlankTarget) continue;
      ++targets;
      if (firstTarget[r] < 0) firstTarget[r] = i;
      lastTarget[r] = i;
    }
    const std::size_t row = targets == 0 ? 0 : static_cast<std::size_t>(std::min(targets, rules.clearToEnd()));
    best[r] = best[r - 1] + row;
    if (!rules.repeats || targets == 0) continue;
    // A repeat of blanks over this row and up to four before it, where it passes no glyph that
    // stays.
    int from = lastTarget[r];
    for (int first = r; first >= std::max(1, r - kRowsPerRepeat + 1); --first) {
      if (firstTarget[first] >= 0) from = firstTarget[first];
      if (lastTarget[r] - from >= kMaxRepeat || blocking[lastTarget[r] + 1] - blocking[from] > 0) break;
      best[r] = std::min(best[r], best[first - 1] + kRepeatBytes);
    }
  }
  return best[kScreenRows];
}

// `wider`: needs with the same glyph targets and more blank targets, whose backgrounds may also
// be held before a colour is taken (see clearedBound); the needs themselves when there are none.
std::size_t colourPart(const std::array<Need, kCells>& needs, const ScreenModel& after, const Rules& rules, int startAttr,
                       const std::array<Need, kCells>& wider) {
  std::array<bool, 256> wanted{};
  std::array<bool, 8> backgrounds{}, widerBackgrounds{}, covered{};
  for (int i = 0; i < kCells; ++i) {
    const std::uint8_t attr = after.attr(i / kScreenColumns + 1, i % kScreenColumns + 1);
    if (needs[i] == GlyphTarget) wanted[attr] = true;
    if (needs[i] == BlankTarget) backgrounds[background(attr)] = true;
    if (wider[i] == BlankTarget) widerBackgrounds[background(attr)] = true;
  }
  for (int a = 0; a < 256; ++a)
    if (wanted[a]) covered[background(static_cast<std::uint8_t>(a))] = true;
  if (startAttr >= 0) covered[background(static_cast<std::uint8_t>(startAttr))] = true;
  // The attributes the terminal may hold just before it takes one the glyphs need: another one
  // they need, the one it starts in, or one in a background only blanks need (whose setting is
  // counted apart). From anything else, the setting of that other one comes on top.
  std::array<bool, 256> before{};
  for (int a = 0; a < 256; ++a)
    before[a] = wanted[a] || a == startAttr ||
                ((backgrounds[background(static_cast<std::uint8_t>(a))] || widerBackgrounds[background(static_cast<std::uint8_t>(a))]) &&
                 !covered[background(static_cast<std::uint8_t>(a))]);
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

// The attributes the terminal may hold on the way between glyph targets, when colours are
// followed: the glyph targets' own, the start, the most used of the cells that are to stay
// (whose prints on the way must show them as they are), and one state for each background of
// those cells standing for any attribute in it, which covers the rest. A colour change between
// two states costs the least between what they stand for, through any attributes on the way.
struct ColourStates {
  std::vector<std::uint8_t> attrs;  // the exact ones, states 0 ..
  std::vector<int> backgrounds;     // then one state for each of these backgrounds
  std::array<int, 256> index;       // the state of each exact one, -1 for none
  std::vector<std::vector<int>> change;  // [from][to] the shortest colour change
  std::size_t size() const { return attrs.size() + backgrounds.size(); }
  static constexpr std::size_t kMaxExact = 4;  // of the cells that stay
  // More states than this are not followed (the search grows with them): the way is then
  // bounded colour-blind only.
  static constexpr std::size_t kMaxStates = 16;
};

// The shortest change from each attribute to each other, through others if that is shorter.
const std::array<std::array<int, 256>, 256>& attrChanges(const Rules& rules) {
  static const auto make = [](const AttrTable& t) {
    std::array<std::array<int, 256>, 256> d = t.bytes;
    for (int k = 0; k < 256; ++k)
      for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    return d;
  };
  const Rules ansi{TerminalMode::Ansi, false, nullptr}, avatar{TerminalMode::Avatar, false, nullptr};
  static const auto forAnsi = make(attrTable(ansi)), forAvatar = make(attrTable(avatar));
  return rules.avatar() ? forAvatar : forAnsi;
}

ColourStates colourStates(const std::array<Need, kCells>& needs, const ScreenModel& after, const Rules& rules, int startAttr) {
  ColourStates cs;
  cs.index.fill(-1);
  std::array<int, 256> uses{};
  std::array<bool, 256> target{};
  std::array<bool, 8> staying{};
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    if (needs[i] == GlyphTarget) target[c.attr] = true;
    if (needs[i] != Unchanged) continue;
    staying[background(c.attr)] = true;
    if (!blankGlyph(c.ch)) ++uses[c.attr];
  }
  auto add = [&](int a) {
    if (a < 0 || cs.index[a] >= 0) return;
    cs.index[a] = static_cast<int>(cs.attrs.size());
    cs.attrs.push_back(static_cast<std::uint8_t>(a));
  };
  for (int a = 0; a < 256; ++a)
    if (target[a]) add(a);
  add(startAttr);
  std::vector<int> rest;
  for (int a = 0; a < 256; ++a)
    if (uses[a] > 0 && cs.index[a] < 0) rest.push_back(a);
  std::stable_sort(rest.begin(), rest.end(), [&](int x, int y) { return uses[x] > uses[y]; });
  const std::size_t room = cs.attrs.size() + ColourStates::kMaxExact;
  for (int a : rest)
    if (cs.attrs.size() < room) add(a);
  for (int b = 0; b < 8; ++b)
    if (staying[b]) cs.backgrounds.push_back(b);
  if (cs.size() > ColourStates::kMaxStates) return cs;  // not followed: no changes needed
  const auto& closure = attrChanges(rules);
  const std::size_t n = cs.size();
  std::vector<std::vector<int>> of(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k < cs.attrs.size()) {
      of[k].push_back(cs.attrs[k]);
    } else {
      for (int a = 0; a < 256; ++a)
        if (background(static_cast<std::uint8_t>(a)) == cs.backgrounds[k - cs.attrs.size()]) of[k].push_back(a);
    }
  }
  cs.change.assign(n, std::vector<int>(n, 0));
  for (std::size_t f = 0; f < n; ++f)
    for (std::size_t t = 0; t < n; ++t) {
      if (f == t) continue;
      int best = kFar * 4;
      for (int x : of[f])
        for (int y : of[t])
          if (x != y) best = std::min(best, closure[x][y]);
      cs.change[f][t] = best;
    }
  return cs;
}

// The cursor's way between glyph targets (see the header). Colour-blind, a state is a cell; with
// colours followed, a cell and the attribute the terminal holds, so that a cell that is to stay
// is printed on the way only in its own colour, and the colour changes on the way count.
class Paths {
 public:
  Paths(const std::array<Need, kCells>& needs, const Rules& rules) : needs_(needs), rules_(rules) {}
  Paths(const std::array<Need, kCells>& needs, const Rules& rules, const ScreenModel& after, const ColourStates& colours)
      : needs_(needs), rules_(rules), colours_(&colours), states_(colours.size()) {
    for (int i = 0; i < kCells; ++i) {
      const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
      attrs_[i] = c.attr;
      blanks_[i] = blankGlyph(c.ch);
    }
  }

  std::size_t cost(int startCell, bool startAbove, const std::array<int, 2>& savedCells, int startAttr) {
    // An entry is a glyph target that the print before it cannot reach (in its colour).
    std::vector<int> entries;
    for (int i = 0; i < kCells; ++i) {
      if (needs_[i] != GlyphTarget) continue;
      const bool follows = i > 0 && needs_[i - 1] == GlyphTarget && (!colours_ || attrOf(i - 1) == attrOf(i));
      if (!follows) entries.push_back(i);
    }
    if (entries.empty()) return 0;
    labels_.assign(static_cast<std::size_t>(kCells) * states_, Nearest{});
    if (colours_) {
      // By a position and the way on from there, in whatever colour: no less than this.
      Paths blind(needs_, rules_);
      reach_.assign(kCells, kFar);
      std::array<std::vector<int>, kFar> seeds;
      for (int x = 0; x < kCells; ++x) seeds[rules_.anywhere(x)].push_back(x);
      blind.singleFrom(seeds, reach_);
    }
    spread();
    // From the start: in the colour it has, or in any when that is not known.
    std::vector<int> startStates;
    auto inColours = [&](int cell) {
      if (!colours_) {
        startStates.push_back(cell);
      } else if (startAttr >= 0 && colours_->index[startAttr] >= 0) {
        startStates.push_back(state(cell, colours_->index[startAttr]));
      } else {
        for (std::size_t k = 0; k < states_; ++k) startStates.push_back(state(cell, static_cast<int>(k)));
      }
    };
    std::vector<int> fromStart(static_cast<std::size_t>(kCells) * states_, startCell < 0 && !startAbove ? 0 : kFar);
    if (startCell >= 0) {
      inColours(startCell);
      single(startStates, 0, fromStart);
    } else if (startAbove) {
      // Into the top row somewhere, a line feed at least.
      for (int c = 0; c < kScreenColumns; ++c) inColours(c);
      single(startStates, 1, fromStart);
    }
    std::vector<int> direct;
    for (int q : entries) {
      int arrival = kFar;
      const Nearest& at = labels_[static_cast<std::size_t>(targetState(q))];
      for (int k = 0; k < at.count; ++k)
        if (at.label[k].source != q) arrival = std::min(arrival, at.label[k].distance);
      if (colours_) arrival = std::min(arrival, reach_[static_cast<std::size_t>(q)]);
      direct.push_back(arrival);
    }
    std::vector<int> v = withRestores(entries, direct);
    // A spot saved before the change began serves restores without a save of its own. Known,
    // it lowers the shares it can; not known, it may be anywhere, and lowers them by no more
    // than one save's bytes (as a spot of the change's own would, less its save); two of them
    // when the screen may scroll between restores.
    int presaved = 2 * kSaveBytes;
    if (savedCells[0] >= 0) {
      // The way on from a restore, colour-blind: no more than it costs.
      std::vector<int> spots;
      for (int spot : savedCells)
        if (spot >= 0) spots.push_back(spot);
      std::vector<int> fromSaved(kCells, kFar);
      Paths(needs_, rules_).single(spots, 0, fromSaved);
      for (std::size_t k = 0; k < v.size(); ++k) v[k] = std::min(v[k], kRestoreBytes + fromSaved[static_cast<std::size_t>(entries[k])]);
      presaved = 0;
    }
    // One entry, the first reached, comes from the start instead.
    int sum = 0, over = 0;
    for (std::size_t k = 0; k < v.size(); ++k) sum += v[k], over += std::max(0, v[k] - kRestoreBytes);
    int best = sum;
    for (std::size_t k = 0; k < v.size(); ++k) {
      const int first = std::min(v[k], fromStart[static_cast<std::size_t>(targetState(entries[k]))]);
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

  int state(int cell, int colour) const { return cell * static_cast<int>(states_) + colour; }
  std::uint8_t attrOf(int cell) const { return attrs_[cell]; }
  // The state a glyph target is printed in.
  int targetState(int q) const { return colours_ ? state(q, colours_->index[attrOf(q)]) : q; }

  // A print's byte on the way: over a blank target it is counted with the blanks; a repeat's
  // steps are free.
  int printBytes(int i) const { return rules_.repeats || needs_[i] == BlankTarget ? 0 : 1; }

  // Whether a print over cell i, in colour state k, leaves a cell that is to stay as it is.
  bool printable(int i, int k) const {
    if (!colours_ || needs_[i] != Unchanged) return true;
    const std::size_t exact = colours_->attrs.size();
    const std::size_t kk = static_cast<std::size_t>(k);
    const int bg = kk < exact ? background(colours_->attrs[kk]) : colours_->backgrounds[kk - exact];
    if (blanks_[i] || kk >= exact) return bg == background(attrs_[i]);
    return colours_->attrs[kk] == attrs_[i];
  }

  // Calls visit(next, bytes) for each move out of a state, reached d bytes from its source,
  // that may beat the position of the cell it lands on (which reaches every cell from anywhere).
  template <typename Visit>
  void moves(int at, int d, Visit visit) const {
    const int i = at / static_cast<int>(states_), k = at % static_cast<int>(states_);
    const int r = i / kScreenColumns, c = i % kScreenColumns;
    auto go = [&](int next, int bytes) {
      if (d + bytes < rules_.anywhere(next)) visit(state(next, k), bytes);
    };
    go(r * kScreenColumns, 1);  // CR
    if (r + 1 < kScreenRows) {
      go(i + kScreenColumns, 1);        // LF
      go((r + 1) * kScreenColumns, 1);  // LF that also returns
    }
    if (c > 0) go(i - 1, 1);  // BS
    go(r * kScreenColumns + std::min(kScreenColumns - 1, (c / 8 + 1) * 8), 1);  // TAB
    if (i + 1 < kCells && printable(i, k)) go(i + 1, printBytes(i));
    if (rules_.avatar()) {  // ^V^C .. ^V^F
      if (r > 0) go(i - kScreenColumns, 2);
      if (r + 1 < kScreenRows) go(i + kScreenColumns, 2);
      if (c > 0) go(i - 1, 2);
      if (c + 1 < kScreenColumns) go(i + 1, 2);
    }
    if (colours_)
      for (std::size_t to = 0; to < states_; ++to) {
        const int bytes = colours_->change[static_cast<std::size_t>(k)][to];
        if (static_cast<int>(to) != k && d + bytes < rules_.anywhere(i)) visit(state(i, static_cast<int>(to)), bytes);
      }
    // ESC[nA, B, C, D; none beats a position from 4 bytes on.
    if (d + relativeBytes(1) >= kFar - 1) return;
    const auto fits = [&](int n) { return d + relativeBytes(n) < kFar - 1; };
    for (int n = 1; n <= r && fits(n); ++n) go(i - n * kScreenColumns, relativeBytes(n));
    for (int n = 1; r + n < kScreenRows && fits(n); ++n) go(i + n * kScreenColumns, relativeBytes(n));
    for (int n = 1; c + n < kScreenColumns && fits(n); ++n) go(i + n, relativeBytes(n));
    for (int n = 1; n <= c && fits(n); ++n) go(i - n, relativeBytes(n));
  }

  // Every state's two nearest sources of arrival: the place just after printing a glyph target
  // (in its colour), or a position from anywhere (in the colour of some glyph target).
  void spread() {
    std::array<std::vector<std::pair<int, int>>, kFar> queue;  // (state, source) by distance
    for (int p = 0; p < kCells; ++p) {
      if (needs_[p] == GlyphTarget) {
        const int k = colours_ ? colours_->index[attrOf(p)] : 0;
        if (p + 1 < kCells) queue[0].push_back({state(p + 1, k), p});
        // A print in the last column leaves the cursor there (the wrap comes with the next glyph).
        if (p % kScreenColumns == kScreenColumns - 1) queue[0].push_back({state(p, k), p});
      }
      // With colours followed, arrivals by a position are bounded apart (reach_).
      if (!colours_) queue[rules_.anywhere(p)].push_back({state(p, 0), kAnywhere});
    }
    for (int d = 0; d < kFar; ++d)
      for (std::size_t n = 0; n < queue[d].size(); ++n) {
        const auto [at, source] = queue[d][n];
        Nearest& here = labels_[static_cast<std::size_t>(at)];
        if (here.count == 2 || (here.count == 1 && here.label[0].source == source)) continue;
        here.label[here.count++] = Label{d, source};
        moves(at, d, [&](int next, int bytes) {
          const Nearest& there = labels_[static_cast<std::size_t>(next)];
          if (there.count < 2 && !(there.count == 1 && there.label[0].source == source)) queue[d + bytes].push_back({next, source});
        });
      }
  }

  void singleFrom(std::array<std::vector<int>, kFar>& queue, std::vector<int>& distance) const {
    for (int d = 0; d < kFar; ++d)
      for (std::size_t n = 0; n < queue[d].size(); ++n) {
        const int at = queue[d][n];
        if (distance[static_cast<std::size_t>(at)] <= d) continue;
        distance[static_cast<std::size_t>(at)] = d;
        moves(at, d, [&](int next, int bytes) {
          if (distance[static_cast<std::size_t>(next)] > d + bytes) queue[d + bytes].push_back(next);
        });
      }
  }

  void single(const std::vector<int>& starts, int first, std::vector<int>& distance) const {
    // A way through a position costs no less than the arrivals the spread found already.
    std::array<std::vector<int>, kFar> queue;
    queue[first] = starts;
    singleFrom(queue, distance);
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
  const ColourStates* colours_ = nullptr;
  std::array<std::uint8_t, kCells> attrs_{};  // with colours followed: each cell's attribute as it is to be
  std::array<bool, kCells> blanks_{};         // and whether it is to be blank
  std::size_t states_ = 1;
  std::vector<Nearest> labels_;
  std::vector<int> reach_;  // with colours followed: each cell's arrival by a position
};

std::array<Need, kCells> needsOf(const Way& way, const ScreenModel& after) {
  std::array<Need, kCells> needs;
  for (int i = 0; i < kCells; ++i) needs[i] = need(way.have[i], after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1));
  return needs;
}

// The cursor's way with the colours on it followed (see the header), colours included.
std::size_t colouredPaths(const Way& way, const std::array<Need, kCells>& needs, const ScreenModel& after, const Rules& rules) {
  const ColourStates states = colourStates(needs, after, rules, way.startAttr);
  if (states.size() > ColourStates::kMaxStates) return 0;
  return Paths(needs, rules, after, states).cost(way.startCell, way.startAbove, way.savedCells, way.startAttr);
}

// The bound of a way. The cursor's way and the colours count the larger of: the colours apart
// and the way colour-blind, or the way with its colours followed (when `followColours`, or a
// floor of that known already, `colouredFloor`).
std::size_t wayBound(const Way& way, const ScreenModel& after, const Rules& rules, std::size_t cutOff, bool followColours,
                     std::size_t colouredFloor = 0) {
  const std::array<Need, kCells> needs = needsOf(way, after);
  Staying staying;
  for (int i = 0; i < kCells; ++i) staying[i] = needs[i] == Unchanged && !way.have[i].anything;
  std::size_t total = way.fixed + glyphPart(needs, staying, after, rules);
  if (total >= cutOff) return total;
  total += blankPart(needs, staying, after, rules);
  const std::size_t colours = colourPart(needs, after, rules, way.startAttr, needs);
  if (total + colours >= cutOff) return total + colours;
  std::size_t rest = std::max(colouredFloor, colours + Paths(needs, rules).cost(way.startCell, way.startAbove, way.savedCells, way.startAttr));
  if (followColours && total + rest < cutOff) rest = std::max(rest, colouredPaths(way, needs, after, rules));
  return total + rest;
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

  // Repeats first: for AVATAR they bound lower, and the bound without them then rarely needs
  // its colours followed.
  std::vector<Rules> order(rules.rbegin(), rules.rend());
  std::size_t best = static_cast<std::size_t>(-1);
  for (std::size_t c = 0; c < starts.size(); ++c) {
    // After a clear every glyph is a target, whatever the scroll. The more rows scroll in (of any
    // blank), the fewer blank targets there are and the dearer the cursor's way (a print over a
    // blank that stays costs a byte, over a blank target none): the way with its colours
    // followed, bounded once without a scroll and the saved spot not known, is a floor for
    // every scroll.
    std::vector<std::size_t> floors(order.size(), 0);
    if (c > 0) {
      Way none = starts[c];
      none.savedCells = {-1, -1};
      const std::array<Need, kCells> needs = needsOf(none, after);
      Staying staying;
      for (int i = 0; i < kCells; ++i) staying[i] = needs[i] == Unchanged && !none.have[i].anything;
      const std::size_t fixedParts = none.fixed + glyphPart(needs, staying, after, order[0]);
      for (std::size_t r = 0; r < order.size(); ++r)
        if (fixedParts < best) floors[r] = colouredPaths(none, needs, after, order[r]);
    }
    for (int k = 0; k <= kScreenRows; ++k) {
      Way way = starts[c];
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
      for (std::size_t r = 0; r < order.size(); ++r)
        best = std::min(best, wayBound(way, after, order[r], best, c == 0 && k == 0, floors[r]));
    }
  }
  return best;
}
