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
constexpr int kAvatarPositionBytes = 4;  // ^V^H r c
constexpr int kRowsPerRepeat = 5;  // 255 cells touch at most five rows
constexpr int kSaveBytes = 3;      // ESC[s
constexpr int kRestoreBytes = 3;   // ESC[u
// A restore that serves an entry costs at least kRestoreBytes, and one whose own save is charged
// to it kRestoreBytes + kSaveBytes: no restore way beats that, so only paths shorter than this
// from a saved spot matter.
constexpr int kRestoreReach = kSaveBytes;
// What the places left are lifted by (see Paths::matched), no more than a restore costs.
constexpr int kLift = 2;
static_assert(kLift <= kRestoreBytes);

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
  int finalCell = -1;       // where the cursor is to end, -1 unknown
  int scrolls = 0;          // how many times the screen scrolls (from the clear, if any)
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
    return avatar() ? std::min(ansi[cell], kAvatarPositionBytes) : ansi[cell];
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

// The column (0-based) of the last glyph that stays in a row (0-based), -1 for none. No clear to
// the end of the row can start before it.
int lastStayingGlyph(int row, const Staying& staying, const ScreenModel& after) {
  for (int c = kScreenColumns - 1; c >= 0; --c)
    if (staying[row * kScreenColumns + c] && !blankGlyph(after.ch(row + 1, c + 1))) return c;
  return -1;
}

std::size_t blankPart(const std::array<Need, kCells>& needs, const Staying& staying, const ScreenModel& after, const Rules& rules) {
  std::array<std::size_t, kScreenRows + 1> best{};
  std::array<int, kScreenRows + 1> firstTarget{}, lastTarget{};
  // Before each cell: how many cells stay and are not blank, and how many stay blank in each
  // background.
  std::array<int, kCells + 1> blocking{};
  std::array<std::array<int, kCells + 1>, 8> stayingBlank{};
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    const bool blank = blankGlyph(c.ch);
    blocking[i + 1] = blocking[i] + (staying[i] && !blank ? 1 : 0);
    for (int b = 0; b < 8; ++b) stayingBlank[b][i + 1] = stayingBlank[b][i] + (staying[i] && blank && background(c.attr) == b ? 1 : 0);
  }
  for (int r = 1; r <= kScreenRows; ++r) {
    // A clear to the end of the row cannot start before a glyph that stays: the blank targets
    // before the last of those are printed, a byte each.
    const int lastGlyph = lastStayingGlyph(r - 1, staying, after);
    int before = 0, after_ = 0;
    firstTarget[r] = -1;
    for (int c = 0; c < kScreenColumns; ++c) {
      const int i = (r - 1) * kScreenColumns + c;
      if (needs[i] != BlankTarget) continue;
      ++(c < lastGlyph ? before : after_);
      if (firstTarget[r] < 0) firstTarget[r] = i;
      lastTarget[r] = i;
    }
    best[r] = best[r - 1] + static_cast<std::size_t>(before + std::min(after_, rules.clearToEnd()));
    if (!rules.repeats || firstTarget[r] < 0) continue;
    // A repeat of blanks over this row and up to four before it, where it passes no glyph that
    // stays, nor blanks that stay in two backgrounds (it prints in one).
    int from = lastTarget[r];
    for (int first = r; first >= std::max(1, r - kRowsPerRepeat + 1); --first) {
      if (firstTarget[first] >= 0) from = firstTarget[first];
      const int end = lastTarget[r] + 1;
      if (end - 1 - from >= kMaxRepeat || blocking[end] - blocking[from] > 0) break;
      int backgrounds = 0;
      for (int b = 0; b < 8; ++b) backgrounds += stayingBlank[b][end] > stayingBlank[b][from] ? 1 : 0;
      if (backgrounds > 1) break;
      best[r] = std::min(best[r], best[first - 1] + kRepeatBytes);
    }
  }
  return best[kScreenRows];
}

// Glyphs and blanks together, with AVATAR repeats. The targets in reading order (the cells that
// stay left out) fall into runs of one glyph and colour, or of blanks of one background. Every
// target is last written by a print (a byte, one cell) or by a write over several cells (a
// repeat or a clear to the end of the row: 2 bytes at least, 255 cells at most) that shows one
// glyph or blank in one colour. What each write shows at the end falls into pieces: a print's
// is one cell, and a write over several cells has one piece, and one more for each later write
// that lands inside one of its pieces and splits it (each write splits at most one). So with W
// writes over several cells and S prints, the pieces of the first are at most 2W + S - 1. A run
// that none of those pieces reaches is printed, a byte a cell. Taking the R longest runs for
// them: S is at least the cells of the others, W at least what R pieces and their cells need.
std::size_t piecesPart(const std::array<Need, kCells>& needs, const ScreenModel& after, const Rules& rules) {
  if (!rules.repeats) return 0;
  std::vector<int> runs;
  int last = -1;
  for (int i = 0; i < kCells; ++i) {
    if (needs[i] == Unchanged) continue;
    const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    const int kind = needs[i] == BlankTarget ? background(c.attr) : 8 + (c.ch << 8 | c.attr);
    if (kind != last) runs.push_back(0);
    ++runs.back();
    last = kind;
  }
  std::sort(runs.rbegin(), runs.rend());
  int cells = 0;
  for (int r : runs) cells += r;
  constexpr int kLeastWrite = 2;  // ^V^G
  int best = cells, covered = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    covered += runs[r];
    const int prints = cells - covered, pieces = static_cast<int>(r) + 1;
    const int writes = std::max({1, (pieces + 1 - prints + 1) / 2, (covered + kMaxRepeat - 1) / kMaxRepeat});
    best = std::min(best, prints + kLeastWrite * writes);
  }
  return static_cast<std::size_t>(best);
}

// Moves and colours against the runs of colour. Take the writes (prints, repeats, clears of
// part of a row) in the order they happen. One that starts where the one before it left the
// cursor, in the same colour, goes on from it free; any other comes after at least a byte that
// is no write (a move or a colour change). Writes that go on from each other make one stream,
// which shows one colour over one stretch in reading order; so, as for the pieces above, s
// streams leave at most 2s - 1 stretches of one colour. The targets in reading order (the cells
// that stay left out) need at least c such stretches, each in one colour (a glyph in its own, a
// blank in any of its background): so s >= (c + 1) / 2, and s - 1 bytes are no writes.
std::size_t streamsPart(const std::array<Need, kCells>& needs, const ScreenModel& after) {
  int stretches = 0, attr = -1, bg = -1;
  for (int i = 0; i < kCells; ++i) {
    if (needs[i] == Unchanged) continue;
    const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    const bool glyph = needs[i] == GlyphTarget;
    const bool fits = (bg < 0 || bg == background(c.attr)) && (!glyph || attr < 0 || attr == c.attr);
    if (!fits || stretches == 0) {
      ++stretches;
      attr = -1;
    }
    bg = background(c.attr);
    if (glyph) attr = c.attr;
  }
  return static_cast<std::size_t>(stretches / 2);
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
  std::vector<std::uint8_t> attrs;  // the exact ones, states 0 .. (the glyph targets' first)
  std::size_t targets = 0;          // how many of them the glyph targets need
  std::vector<int> backgrounds;     // then one state for each of these backgrounds
  std::array<int, 256> index;       // the state of each exact one, -1 for none
  std::vector<std::vector<int>> change;  // [from][to] the shortest colour change
  std::size_t size() const { return attrs.size() + backgrounds.size(); }
  static constexpr std::size_t kMaxExact = 4;  // of the cells that stay
  // More states than this are not followed (the search grows with them): the way is then
  // bounded colour-blind only.
  static constexpr std::size_t kMaxStates = 24;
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

ColourStates colourStates(const std::array<Need, kCells>& needs, const std::array<bool, kCells>& printed, const ScreenModel& after,
                          const Rules& rules, int startAttr) {
  ColourStates cs;
  cs.index.fill(-1);
  std::array<int, 256> uses{};
  std::array<bool, 256> target{};
  std::array<bool, 8> staying{};
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    if (needs[i] == GlyphTarget) target[c.attr] = true;
    if (printed[i]) staying[background(c.attr)] = true;  // a state to print it in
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
  cs.targets = cs.attrs.size();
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

// With AVATAR repeats, what a print on the way may be. A print over a cell is free when it may
// be one step of a repeat paid for with the glyphs or the blanks: one that last writes a target
// of its glyph and colour, and so passes only over targets and cells that stay showing that
// (or a blank repeat over blanks of its background). Over any other cell that stays it is a print
// of its own, a byte. A repeat that last writes no target is a move of 3 bytes, over cells that
// stay showing one glyph in one colour (or blanks of one background), and targets.
struct Passes {
  std::array<bool, kCells> free{};
  std::array<int, kCells> reach{};  // the furthest cell such a move from here ends on
  // The blank targets that are printed where they are, so that the cursor comes to them as to
  // a glyph target: no clear reaches them, and no repeat from further left.
  std::array<bool, kCells> printed{};
  // The bytes of a print over each cell on the way: a cell that stays is sent again as it is
  // (its glyph's bytes); any other takes whatever glyph is cheapest, a byte.
  std::array<std::uint8_t, kCells> resend{};
};

Passes passesOf(const std::array<Need, kCells>& needs, const Staying& staying, const ScreenModel& after, const Rules& rules) {
  Passes passes;
  for (int i = 0; i < kCells; ++i) {
    passes.reach[i] = i;
    const unsigned char ch = after.ch(i / kScreenColumns + 1, i % kScreenColumns + 1);
    passes.resend[i] = static_cast<std::uint8_t>(staying[i] && !blankGlyph(ch) ? rules.glyphBytes(ch) : 1);
  }
  // The blank targets no clear to the end of the row reaches: those before its last glyph that
  // stays.
  for (int r = 0; r < kScreenRows; ++r) {
    const int lastGlyph = lastStayingGlyph(r, staying, after);
    for (int c = 0; c < lastGlyph; ++c) passes.printed[r * kScreenColumns + c] = needs[r * kScreenColumns + c] == BlankTarget;
  }
  if (!rules.repeats) return passes;
  // What a cell that stays asks of a repeat over it: its glyph and colour, or a blank's
  // background; 0 for a target or a cell not known, which any repeat may pass.
  std::array<int, kCells> kinds{};
  std::array<bool, 1 << 16> targetKinds{};
  std::array<bool, 8> blankBackgrounds{};
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
    const int kind = blankGlyph(c.ch) ? -1 - background(c.attr) : (c.ch << 8 | c.attr) + 1;
    if (staying[i]) kinds[i] = kind;
    if (needs[i] == GlyphTarget) targetKinds[static_cast<std::size_t>(kind - 1)] = true;
    if (needs[i] == BlankTarget) blankBackgrounds[static_cast<std::size_t>(background(c.attr))] = true;
  }
  for (int i = 0; i < kCells; ++i) {
    const int k = kinds[i];
    passes.free[i] = k == 0 || (k < 0 ? blankBackgrounds[static_cast<std::size_t>(-1 - k)] : targetKinds[static_cast<std::size_t>(k - 1)]);
  }
  // From the right: for each cell that stays, the next one of another kind (a repeat through
  // it ends there at the latest); for each cell, the first that stays from it on.
  std::array<int, kCells> stop{};
  int nextStaying = -1;
  for (int i = kCells - 1; i >= 0; --i) {
    if (kinds[i] != 0) {
      stop[i] = nextStaying < 0 ? kCells - 1 : kinds[nextStaying] == kinds[i] ? stop[nextStaying] : nextStaying;
      nextStaying = i;
    } else {
      stop[i] = nextStaying < 0 ? kCells - 1 : stop[nextStaying];
    }
  }
  for (int i = 0; i < kCells; ++i) passes.reach[i] = std::min({stop[i], i + kMaxRepeat, kCells - 1});
  // With repeats such a blank may be the step of a repeat from further left, unless the cell
  // before it stays showing what no repeat that writes a target may pass: then whatever writes
  // it last starts there.
  for (int i = kCells - 1; i > 0; --i) passes.printed[i] = passes.printed[i] && staying[i - 1] && !passes.free[i - 1];
  return passes;
}

// The cursor's way between glyph targets (see the header). Colour-blind, a state is a cell; with
// colours followed, a cell and the attribute the terminal holds, so that a cell that is to stay
// is printed on the way only in its own colour, and the colour changes on the way count.
class Paths {
 public:
  Paths(const std::array<Need, kCells>& needs, const Rules& rules, const Passes& passes)
      : needs_(needs), rules_(rules), passes_(passes) {}
  Paths(const std::array<Need, kCells>& needs, const Rules& rules, const Passes& passes, const ScreenModel& after,
        const ColourStates& colours)
      : needs_(needs), rules_(rules), passes_(passes), colours_(&colours), states_(colours.size()) {
    for (int i = 0; i < kCells; ++i) {
      const Cell& c = after.cell(i / kScreenColumns + 1, i % kScreenColumns + 1);
      attrs_[i] = c.attr;
      blanks_[i] = blankGlyph(c.ch);
    }
  }

  // The bytes of kind P (and with colours followed, A) of a way from the start to `finalCell`,
  // the cursor's place at the end (-1 when not known).
  std::size_t cost(int startCell, bool startAbove, const std::array<int, 2>& savedCells, int startAttr, int finalCell) {
    // An entry is a target that the print before it cannot reach (in its colour).
    std::vector<int> entries;
    for (int i = 0; i < kCells; ++i) {
      if (!comeTo(i)) continue;
      const bool follows = i > 0 && comeTo(i - 1) && oneStream(i - 1, i);
      if (!follows) entries.push_back(i);
    }
    if (entries.empty() && finalCell < 0) return 0;
    labels_.assign(static_cast<std::size_t>(kCells) * states_, Nearest{});
    const Paths blind(needs_, rules_, passes_);
    if (colours_) {
      // By a position and the way on from there, in whatever colour: no less than this.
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
    Sinks sinks;
    for (int q : entries) {
      int arrival = kFar, first = kFar;
      eachState(q, [&](int qs) {
        const Nearest& at = labels_[static_cast<std::size_t>(qs)];
        for (int k = 0; k < at.count; ++k)
          if (at.label[k].source != q) arrival = std::min(arrival, at.label[k].distance);
        first = std::min(first, fromStart[static_cast<std::size_t>(qs)]);
      });
      if (colours_) arrival = std::min(arrival, reach_[static_cast<std::size_t>(q)]);
      sinks.cells.push_back(q);
      sinks.direct.push_back(arrival);
      sinks.fromStart.push_back(first);
    }
    // The cursor's place at the end is reached after the last glyph target, colour-blind: by no
    // less than the way there from just after some glyph target (anywhere when not known).
    sinks.toFinal.assign(kCells, 0);
    if (finalCell >= 0) {
      const std::vector<Nearest> toEnd = blind.towards({{finalCell, 0, finalCell}}, kFar);
      for (int x = 0; x < kCells; ++x) sinks.toFinal[static_cast<std::size_t>(x)] = toEnd[static_cast<std::size_t>(x)].label[0].distance;
    }
    int finalDirect = finalCell < 0 ? 0 : rules_.anywhere(finalCell);
    for (int p = 0; p < kCells; ++p)
      if (comeTo(p)) finalDirect = std::min(finalDirect, afterLeast(p, sinks.toFinal));
    int finalFromStart = 0;
    if (finalCell >= 0 && startCell >= 0) {
      finalFromStart = sinks.toFinal[static_cast<std::size_t>(startCell)];
    } else if (finalCell >= 0 && startAbove) {
      finalFromStart = kFar;
      for (int c = 0; c < kScreenColumns; ++c) finalFromStart = std::min(finalFromStart, 1 + sinks.toFinal[static_cast<std::size_t>(c)]);
    }
    sinks.cells.push_back(finalCell);
    sinks.direct.push_back(finalDirect);
    sinks.fromStart.push_back(finalFromStart);
    // The way on from a restore of a spot saved before the change, colour-blind.
    if (savedCells[0] >= 0) {
      std::vector<int> spots;
      for (int spot : savedCells)
        if (spot >= 0) spots.push_back(spot);
      std::vector<int> fromSaved(kCells, kFar);
      blind.single(spots, 0, fromSaved);
      for (int q : sinks.cells) sinks.fromSaved.push_back(q < 0 ? 0 : fromSaved[static_cast<std::size_t>(q)]);
    }
    int best = 0;
    // Any lift from 0 to a restore's bytes holds; 0 and 2 come within a byte or two of the best
    // of them on the door's screens, for one search each.
    for (int lift : {0, kLift}) best = std::max(best, matched(sinks, lift));
    return static_cast<std::size_t>(best);
  }

 private:
  struct Label {
    int distance, source;
  };
  // A state the backwards search starts from, the bytes it starts at, and the source it stands for.
  struct Goal {
    int state, offset, source;
  };
  struct Nearest {
    Label label[2];
    int count = 0;
  };

  // Where the ways go: each entry, and last the cursor's place at the end (-1 when not known);
  // for each, its share of the way there from just after another glyph target (`direct`), the
  // way from the start, and the way from a restore of the spot saved before the change (empty
  // when that is not known). `toFinal`: every cell's way to the place at the end.
  struct Sinks {
    std::vector<int> cells, direct, fromStart, fromSaved, toFinal;
  };

  // Calls visit(cell) for the places where printing cell p leaves the cursor: the next cell, and
  // in the last column that one too (the wrap comes with the next glyph).
  template <typename Visit>
  static void eachAfter(int p, Visit visit) {
    if (p + 1 < kCells) visit(p + 1);
    if (p % kScreenColumns == kScreenColumns - 1) visit(p);
  }

  // The least of a label over the places where printing glyph target p leaves the cursor.
  static int afterLeast(int p, const std::vector<int>& distance) {
    int d = kFar;
    eachAfter(p, [&](int a) { d = std::min(d, distance[static_cast<std::size_t>(a)]); });
    return d;
  }

  // The bound of the way bytes with places left lifted by up to `lift` bytes. In the order they
  // happen, the last prints of the glyph targets and then the end make one chain from the start:
  // the place just after each glyph target is left once, toward the next or the end, and each
  // glyph target and the end is come to once. The way bytes are therefore no less than the
  // cheapest assignment of the places left (the start, and just after each glyph target) to the
  // places come to (each glyph target, and the end). Shares u for the places come to and v for
  // those left with u_j + v_i no more than the way from i to j bound that assignment from below
  // by their sum. Here u is each entry's share (none for a glyph target the print before it
  // reaches), and v_i the least over the places come to (other than i) of the way there less
  // its share (colours followed as the shares are), at most `lift`. A restore reaches j from any
  // place left for the same bytes, so the restore shares are worked out with every share lifted
  // by `lift`, and u is what is left of them without it.
  int matched(const Sinks& sinks, int lift) const {
    const std::size_t n = sinks.cells.size(), end = n - 1;
    std::vector<int> raised(sinks.direct);
    for (int& r : raised) r += lift;
    const std::vector<int> t = [&] {
      std::vector<int> shares = withRestores(sinks.cells, raised);
      if (!sinks.fromSaved.empty())
        for (std::size_t k = 0; k < n; ++k) shares[k] = std::min(shares[k], kRestoreBytes + sinks.fromSaved[k]);
      return shares;
    }();
    // A spot saved before the change began serves restores without a save of its own. Known,
    // it lowered the shares it can; not known, it may be anywhere, and lowers them by no more
    // than one save's bytes (as a spot of the change's own would, less its save); two of them
    // when the screen may scroll between restores.
    const int presaved = sinks.fromSaved.empty() ? 2 * kSaveBytes : 0;
    std::vector<int> u(n);
    for (std::size_t k = 0; k < n; ++k) u[k] = t[k] - lift;
    int leftSum = 0;
    std::vector<int> left(kCells, 0);
    if (lift > 0) {
      std::vector<int> share(kCells, 0);
      for (std::size_t k = 0; k < end; ++k) share[static_cast<std::size_t>(sinks.cells[k])] = u[k];
      std::vector<Goal> goals;
      for (int p = 0; p < kCells; ++p)
        if (comeTo(p)) eachState(p, [&](int ps) { goals.push_back({ps, kFar - share[static_cast<std::size_t>(p)], p}); });
      // Ways in the colours the terminal holds, when they are followed.
      const std::vector<Nearest> near = towards(goals, kFar + lift);
      for (int p = 0; p < kCells; ++p) {
        if (!comeTo(p)) continue;
        // Printed in any of its states, the place after it is left in that one.
        int least = kFar + lift;
        eachState(p, [&](int ps) {
          const int colour = ps % static_cast<int>(states_);
          eachAfter(p, [&](int a) {
            const Nearest& at = near[static_cast<std::size_t>(state(a, colour))];
            for (int k = 0; k < at.count; ++k)
              if (at.label[k].source != p) least = std::min(least, at.label[k].distance);
          });
        });
        left[static_cast<std::size_t>(p)] = std::clamp(least - kFar, 0, lift);
        leftSum += left[static_cast<std::size_t>(p)];
      }
      // The end comes after some glyph target: its share is what the way there leaves.
      for (int p = 0; p < kCells; ++p)
        if (comeTo(p)) u[end] = std::min(u[end], afterLeast(p, sinks.toFinal) - left[static_cast<std::size_t>(p)]);
    }
    int sum = leftSum, over = 0;
    for (std::size_t k = 0; k < n; ++k) sum += u[k], over += std::max(0, t[k] - kRestoreBytes);
    // The first place come to is one the print before reaches, or comes from the start instead.
    int best = sum - std::min(presaved, over);
    for (std::size_t k = 0; k < n; ++k) {
      const int first = std::min(u[k], sinks.fromStart[k]);
      const int rest = over - std::max(0, t[k] - kRestoreBytes) + std::max(0, first - kRestoreBytes);
      best = std::min(best, sum - u[k] + first - std::min(presaved, rest));
    }
    return std::max(0, best);
  }

  static void offer(Nearest& n, int distance, int source) {
    for (int k = 0; k < n.count; ++k)
      if (n.label[k].source == source) {
        n.label[k].distance = std::min(n.label[k].distance, distance);
        if (n.count == 2 && n.label[1].distance < n.label[0].distance) std::swap(n.label[0], n.label[1]);
        return;
      }
    if (n.count < 2) {
      n.label[n.count++] = Label{distance, source};
    } else if (distance < n.label[1].distance) {
      n.label[1] = Label{distance, source};
    }
    if (n.count == 2 && n.label[1].distance < n.label[0].distance) std::swap(n.label[0], n.label[1]);
  }

  // Calls from(a, bytes) for each single step that takes the cursor from cell a to cell b, as
  // `moves` has them (a print where it leaves the cell as it is to be, in colour state k, or in
  // any when k < 0; CR, LF, BS, TAB, AVATAR's steps), backwards; the relative moves and
  // positions are left to the caller.
  template <typename From>
  void stepsInto(int b, int k, From from) const {
    const int br = b / kScreenColumns, bc = b % kScreenColumns;
    if (b > 0 && (k < 0 || printable(b - 1, k))) from(b - 1, printBytes(b - 1, k));  // a print (in the last column, it wraps)
    if (bc == 0) {
      for (int c = 0; c < kScreenColumns; ++c) from(br * kScreenColumns + c, 1);  // CR
      if (br > 0)
        for (int c = 0; c < kScreenColumns; ++c) from((br - 1) * kScreenColumns + c, 1);  // LF that returns
    }
    if (br > 0) from(b - kScreenColumns, 1);  // LF
    if (bc + 1 < kScreenColumns) from(b + 1, 1);  // BS
    for (int c = std::max(0, bc - 8); c < bc; ++c)
      if (std::min(kScreenColumns - 1, (c / 8 + 1) * 8) == bc) from(br * kScreenColumns + c, 1);  // TAB
    if (rules_.avatar()) {
      if (br + 1 < kScreenRows) from(b + kScreenColumns, 2);
      if (br > 0) from(b - kScreenColumns, 2);
      if (bc + 1 < kScreenColumns) from(b + 1, 2);
      if (bc > 0) from(b - 1, 2);
    }
  }

  // Backwards from the goals (a state and the bytes it starts at): for every state the two least
  // of the way from it to a goal plus that goal's start, of two different goals, the ways up to
  // `cap` bytes (and any by a position).
  std::vector<Nearest> towards(const std::vector<Goal>& goals, int cap) const {
    const int states = static_cast<int>(states_);
    std::vector<Nearest> at(static_cast<std::size_t>(kCells) * states_);
    std::vector<std::vector<std::pair<int, int>>> queue(static_cast<std::size_t>(cap) + 1);  // (state, goal)
    for (const Goal& g : goals)
      if (g.offset <= cap) queue[static_cast<std::size_t>(g.offset)].push_back({g.state, g.source});
    std::vector<Nearest> byPosition(states_);  // a position keeps the colour
    for (int d = 0; d <= cap; ++d)
      for (std::size_t n = 0; n < queue[static_cast<std::size_t>(d)].size(); ++n) {
        const auto [bs, goal] = queue[static_cast<std::size_t>(d)][n];
        Nearest& here = at[static_cast<std::size_t>(bs)];
        if (here.count == 2 || (here.count == 1 && here.label[0].source == goal)) continue;
        here.label[here.count++] = Label{d, goal};
        const int b = bs / states, k = bs % states;
        // A repeat that last writes nothing is taken as a position, for no more than its bytes.
        offer(byPosition[static_cast<std::size_t>(k)],
              d + (rules_.repeats ? std::min(kRepeatBytes, rules_.anywhere(b)) : rules_.anywhere(b)), goal);
        // The moves into b (those of `moves`), backwards.
        auto into = [&](int as, int bytes) {
          if (d + bytes > cap) return;
          const Nearest& there = at[static_cast<std::size_t>(as)];
          if (there.count < 2 && !(there.count == 1 && there.label[0].source == goal))
            queue[static_cast<std::size_t>(d + bytes)].push_back({as, goal});
        };
        auto from = [&](int a, int bytes) { into(state(a, k), bytes); };
        stepsInto(b, k, from);
        const int br = b / kScreenColumns, bc = b % kScreenColumns;
        if (colours_)
          for (int f = 0; f < states; ++f)
            if (f != k) into(state(b, f), colours_->change[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)]);
        // ESC[nA, B, C, D.
        for (int m = 1; d + relativeBytes(m) <= cap; ++m) {
          if (br + m < kScreenRows) from(b + m * kScreenColumns, relativeBytes(m));  // up to b
          if (m <= br) from(b - m * kScreenColumns, relativeBytes(m));              // down to b
          if (m <= bc) from(b - m, relativeBytes(m));                               // right to b
          if (bc + m < kScreenColumns) from(b + m, relativeBytes(m));               // left to b
          if (m > kScreenColumns) break;
        }
      }
    // A position reaches any goal from anywhere, in the colour held.
    for (std::size_t x = 0; x < at.size(); ++x) {
      const Nearest& p = byPosition[x % states_];
      for (int k = 0; k < p.count; ++k) offer(at[x], p.label[k].distance, p.label[k].source);
    }
    return at;
  }

  int state(int cell, int colour) const { return cell * static_cast<int>(states_) + colour; }
  std::uint8_t attrOf(int cell) const { return attrs_[cell]; }
  // Whether the cursor comes to cell i for a last print of its own: a glyph target, or a blank
  // target that must be printed.
  bool comeTo(int i) const { return needs_[i] == GlyphTarget || passes_.printed[i]; }
  // Calls visit(state) for each state target q may be printed in: a glyph target's colour, or
  // any that shows a blank target's background.
  template <typename Visit>
  void eachState(int q, Visit visit) const {
    if (!colours_) return visit(q);
    if (needs_[q] == GlyphTarget) return visit(state(q, colours_->index[attrOf(q)]));
    for (std::size_t k = 0; k < states_; ++k)
      if (holdsBackground(static_cast<int>(k), background(attrOf(q)))) visit(state(q, static_cast<int>(k)));
  }
  // Whether target b may be printed straight after target a, in the same colour.
  bool oneStream(int a, int b) const {
    if (!colours_) return true;
    if (needs_[a] == GlyphTarget && needs_[b] == GlyphTarget) return attrOf(a) == attrOf(b);
    return background(attrOf(a)) == background(attrOf(b));
  }

  // A print's byte on the way, in colour state k (any when k < 0): over a blank target in its
  // background it may be the blank's last print, counted with the blanks; in another it is
  // printed again later. A repeat's steps are free.
  int printBytes(int i, int k) const {
    if (passes_.free[i]) return 0;
    if (needs_[i] == Unchanged) return passes_.resend[i];
    if (needs_[i] != BlankTarget || passes_.printed[i]) return 1;
    return k < 0 || !colours_ || holdsBackground(k, background(attrs_[i])) ? 0 : 1;
  }
  // Whether colour state k shows a blank in background bg.
  bool holdsBackground(int k, int bg) const {
    const std::size_t exact = colours_->attrs.size(), kk = static_cast<std::size_t>(k);
    return (kk < exact ? background(colours_->attrs[kk]) : colours_->backgrounds[kk - exact]) == bg;
  }

  // Whether a print over cell i, in colour state k, leaves a cell that is to stay as it is.
  bool printable(int i, int k) const {
    if (!colours_ || needs_[i] != Unchanged) return true;
    const std::size_t kk = static_cast<std::size_t>(k);
    if (blanks_[i] || kk >= colours_->attrs.size()) return holdsBackground(k, background(attrs_[i]));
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
    const bool freePrint = printable(i, k) && printBytes(i, k) == 0;
    if (i + 1 < kCells && printable(i, k)) go(i + 1, printBytes(i, k));
    // A repeat that last writes nothing. It beats a position only from where the way is free,
    // and one from a cell printed free on the way is no better than one from the next cell.
    if (d + kRepeatBytes < kAvatarPositionBytes && !freePrint)
      for (int j = i + 1; j <= passes_.reach[i]; ++j) go(j, kRepeatBytes);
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
      if (comeTo(p)) {
        eachState(p, [&](int ps) {
          const int k = ps % static_cast<int>(states_);
          eachAfter(p, [&](int a) { queue[0].push_back({state(a, k), p}); });
        });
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
        stepsInto(t, -1, [&](int s, int bytes) {
          if (d + bytes < kRestoreReach) queue[d + bytes].push_back(s);
        });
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
      if (direct[k] > kRestoreBytes && entries[k] >= 0) around[k] = near(entries[k]);
    std::vector<int> slack(kCells, kSaveBytes);
    for (int level = kRestoreBytes + 1; level <= kRestoreBytes + kSaveBytes; ++level)
      for (std::size_t k = 0; k < entries.size(); ++k) {
        if (v[k] != level - 1 || direct[k] < level || entries[k] < 0) continue;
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
  const Passes& passes_;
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

// The cursor's way with the colours on it followed (see the header), colours included. With
// `entered`, each colour the glyph targets need, other than the one the terminal starts in, is
// entered at least once from a place of another colour: its share mu (no more than the cheapest
// change into it) is taken off every change into it and counted once instead. Any mu from 0 to
// that change holds; one byte less than it comes out best on the door's screens, except after a
// clear, where none is taken.
std::size_t colouredPaths(const Way& way, const std::array<Need, kCells>& needs, const Passes& passes, const ScreenModel& after,
                          const Rules& rules, bool entered) {
  ColourStates states = colourStates(needs, passes.printed, after, rules, way.startAttr);
  if (states.size() > ColourStates::kMaxStates) return 0;
  std::size_t shares = 0;
  if (entered) {
    int dearest = 0;
    for (std::size_t t = 0; t < states.targets; ++t) {
      if (states.attrs[t] == way.startAttr) continue;
      int least = kFar * 4;
      for (std::size_t f = 0; f < states.size(); ++f)
        if (f != t) least = std::min(least, states.change[f][t]);
      const int mu = std::max(0, least - 1);
      for (std::size_t f = 0; f < states.size(); ++f)
        if (f != t) states.change[f][t] -= mu;
      shares += static_cast<std::size_t>(mu);
      dearest = std::max(dearest, mu);
    }
    // A terminal in a colour not known may hold one of them from the start.
    if (way.startAttr < 0) shares -= static_cast<std::size_t>(dearest);
  }
  return shares + Paths(needs, rules, passes, after, states).cost(way.startCell, way.startAbove, way.savedCells, way.startAttr,
                                                                  way.finalCell);
}

// Each scroll takes a byte of its own: a line feed in the last row, or the print that wraps
// past its last cell. Counted where the cells end up, the row that comes in with the j-th of k
// scrolls is row 25 - k + j, so each print that scrolls writes the first cell of a different
// one of the last k rows; where that cell is a target, the print may be its last, counted with
// the glyphs or blanks. Every other scroll is a byte of kind P. (One AVATAR repeat may scroll
// several times, so this is not taken with repeats.)
std::size_t scrollsPart(const Way& way, const std::array<Need, kCells>& needs, const Rules& rules) {
  if (rules.repeats || way.scrolls == 0) return 0;
  int free = 0;
  for (int r = std::max(0, kScreenRows - way.scrolls); r < kScreenRows; ++r)
    if (needs[r * kScreenColumns] != Unchanged) ++free;
  return static_cast<std::size_t>(std::max(0, way.scrolls - free));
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
  const std::size_t scrolling = scrollsPart(way, needs, rules);
  // Bytes that are no writes: no fewer than the colours and the scrolls, nor than the streams' moves.
  const std::size_t others = std::max(colours + scrolling, streamsPart(needs, after));
  // The glyphs and blanks may be bounded together instead, with only those beside them.
  const std::size_t together = way.fixed + piecesPart(needs, after, rules) + others;
  if (std::max(total + others, together) >= cutOff) return std::max(total + others, together);
  const Passes passes = passesOf(needs, staying, after, rules);
  std::size_t rest = std::max(colouredFloor, colours + std::max(scrolling, Paths(needs, rules, passes).cost(way.startCell, way.startAbove,
                                                                                                         way.savedCells, way.startAttr,
                                                                                                         way.finalCell)));
  if (followColours && total + rest < cutOff) rest = std::max(rest, colouredPaths(way, needs, passes, after, rules, true));
  return std::max(total + std::max(rest, others), together);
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

// A way from the start given, the screen scrolled k times first.
Way scrolled(Way way, int k) {
  if (k == 0) return way;
  scroll(way, k);
  way.scrolls = k;
  // Restored before the scroll, the saved spot is k rows higher in the text.
  const int saved = way.savedCells[0];
  way.savedCells[1] = saved >= k * kScreenColumns ? saved - k * kScreenColumns : -1;
  // Counted in the cells where they end up, the cursor starts k rows higher.
  if (way.startCell >= 0) {
    way.startAbove = way.startCell / kScreenColumns < k;
    way.startCell = way.startAbove ? -1 : way.startCell - k * kScreenColumns;
  }
  return way;
}

}  // namespace

int cp437GlyphBytes(unsigned char) { return 1; }

int utf8GlyphBytes(unsigned char ch) {
  return static_cast<int>(od::kit::encoderFor(TerminalMode::Ansi, od::kit::Charset::Utf8).glyphLength(ch));
}

GlyphBytes sessionGlyphBytes() {
  return od::kit::callerCharset() == od::kit::Charset::Cp437 ? cp437GlyphBytes : utf8GlyphBytes;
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
  // Where the cursor is left counts too: a prompt keeps it where input goes.
  old.finalCell = after.cursorCertain() ? (after.cursorRow() - 1) * kScreenColumns + after.cursorColumn() - 1 : -1;
  starts.push_back(old);
  auto clearedIn = [&](std::uint8_t attr, std::size_t bytes, int startAttr) {
    Way w;
    for (Have& h : w.have) h.cell = Cell{' ', attr};
    w.startAttr = startAttr;
    w.fixed = bytes;
    w.savedCells = old.savedCells;
    w.finalCell = old.finalCell;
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
  // Each way's bound as first found: done when found in full, colours followed.
  struct Tried {
    std::size_t bound, start;
    int scroll;
    std::size_t rule;
    bool done;
  };
  std::vector<Tried> tried;
  std::vector<std::vector<std::size_t>> allFloors;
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
        if (fixedParts < best) floors[r] = colouredPaths(none, needs, passesOf(needs, staying, after, order[r]), after, order[r], false);
    }
    allFloors.push_back(floors);
    for (int k = 0; k <= kScreenRows; ++k) {
      const Way way = scrolled(starts[c], k);
      for (std::size_t r = 0; r < order.size(); ++r) {
        const std::size_t b = wayBound(way, after, order[r], best, c == 0 && k == 0, floors[r]);
        tried.push_back(Tried{b, c, k, r, b < best && (c > 0 || k == 0)});
        best = std::min(best, b);
      }
    }
  }
  // The ways without a clear that scrolled were bounded with their colours not followed, and
  // any way only as far as the least found before it. Take the least again while it is not done
  // with: bounded now (colours followed where there is no clear) as far as the next least, it is
  // done with when it comes out no higher than that.
  for (;;) {
    std::size_t at = 0, next = static_cast<std::size_t>(-1);
    for (std::size_t i = 1; i < tried.size(); ++i)
      if (tried[i].bound < tried[at].bound) at = i;
    for (std::size_t i = 0; i < tried.size(); ++i)
      if (i != at) next = std::min(next, tried[i].bound);
    Tried& least = tried[at];
    if (least.done) return least.bound;
    // Under the cut-off, a way's bound is found in full.
    const std::size_t cutOff = next == static_cast<std::size_t>(-1) ? next : next + 1;
    least.bound = std::max(least.bound, wayBound(scrolled(starts[least.start], least.scroll), after, order[least.rule], cutOff,
                                                  least.start == 0, allFloors[least.start][least.rule]));
    least.done = least.bound < cutOff;
  }
}
