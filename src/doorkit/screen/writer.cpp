// The writer: model updates and terminal bytes, side by side.
#include "doorkit/screen/writer.h"

#include <algorithm>
#include <array>
#include <memory>

#include "doorkit/screen/ansi_interpreter.h"
#include "doorkit/screen/cursor_moves.h"
#include "doorkit/screen/frame.h"
#include "doorkit/screen/step_costs.h"
#include "doorkit/terminal/terminal.h"

namespace od::kit {
namespace {

constexpr unsigned char kFormFeed = 0x0C;

// Bytes a terminal acts on instead of drawing them.
bool acts(unsigned char ch) {
  return ch == '\r' || ch == '\n' || ch == '\b' || ch == '\t' || ch == 7 || ch == 0 || ch == kFormFeed;
}

// Whether cells[from..count) and the model's cells after them to the end of the row are all
// blank in attr.
bool blankToEndOfLine(const ScreenModel& m, int row, int column, const Cell* cells, int from, int count,
                      std::uint8_t attr) {
  const Cell blank{' ', attr};
  for (int i = from; i < count; ++i)
    if (!(cells[i] == blank)) return false;
  for (int c = column + count; c <= kScreenColumns; ++c)
    if (!(m.cell(row, c) == blank) || m.cell(row, c).unsure) return false;
  return true;
}

// The model's cell there shows exactly this, for certain.
bool shows(const ScreenModel& m, int row, int column, const Cell& cell) {
  const Cell& now = m.cell(row, column);
  return now == cell && !now.unsure;
}

}  // namespace

Writer::Writer() : Writer(drawingScreen(), callerMode()) {}

Writer::Writer(ScreenModel& model, TerminalMode mode)
    : model_(model), mode_(mode), encoder_(encoderFor(mode)) {}

Writer::~Writer() { send(); }

void Writer::send() {
  // A writer on a draft (or a trial) only changes its model.
  if (&model_ == &shownScreen()) sendBytes(out_);
  out_.clear();
}

void Writer::syncAttr() {
  // Modes an ANSI stream left set (reverse, concealed...) would change how the kit's colours
  // show; a colour from a reset clears them.
  const int from = model_.terminalModes() ? -1 : model_.terminalAttr();
  if (from != model_.currentAttr()) out_ += encoder_.attribute(from, model_.currentAttr());
  model_.setTerminalAttr(model_.currentAttr());
  model_.renditionSent();
}

void Writer::appendRaw(std::string_view bytes) {
  for (unsigned char ch : bytes) out_.push_back(static_cast<char>(ch == 0xFF ? ' ' : ch));
}

void Writer::appendAnsi(std::string_view bytes) {
  if (encoder_.charset() == Charset::Cp437) {
    appendRaw(bytes);
    return;
  }
  // The stream's glyphs go out in the terminal's encoding; its sequences and the control bytes
  // that act stay as they are. The parser walks a copy of the model's state: interpretAnsi
  // moves the model's own over the same bytes.
  EscapeState state = model_.escape();
  for (unsigned char ch : bytes) {
    const bool text = ansiText(state, ch);
    if (ch == 0xFF) ch = ' ';
    if (text && !acts(ch)) encoder_.glyph(out_, ch);
    else out_.push_back(static_cast<char>(ch));
  }
}

void Writer::glyph(unsigned char ch) {
  syncAttr();
  model_.put(ch);
  encoder_.glyph(out_, ch);
  // Terminals differ on a glyph in the last column (wrap now or with the next glyph), so the
  // cursor's place is in doubt until it is set again.
  if (model_.pendingWrap()) model_.setCursorKnown(false);
}

void Writer::text(std::string_view bytes) {
  for (unsigned char ch : bytes) {
    if (ch == 0xFF || encoder_.commandByte(ch)) ch = ' ';
    switch (ch) {
      case 0:
        break;
      case kFormFeed:
        clearScreen();
        break;
      case 7:
        // A bell moves no cell: on a draft it goes out with the frame.
        if (&model_ != &shownScreen()) noteDraftBell();
        out_.push_back(static_cast<char>(ch));
        break;
      case '\n':
        // A line feed on the last row scrolls in a row of the terminal's colour.
        if (model_.cursorRow() == kScreenRows) syncAttr();
        [[fallthrough]];
      case '\r':
      case '\b':
      case '\t':
        model_.put(ch);
        out_.push_back(static_cast<char>(ch));
        break;
      default:
        glyph(ch);
        break;
    }
  }
}

void Writer::repeat(unsigned char ch, int count) {
  if (count <= 0) return;
  if (ch == 0xFF || encoder_.commandByte(ch)) ch = ' ';
  std::string run;
  if (!acts(ch) && ch >= 0x20) run = encoder_.repeat(ch, count);
  if (run.empty()) {
    text(std::string(static_cast<std::size_t>(count), static_cast<char>(ch)));
    return;
  }
  syncAttr();
  out_ += run;
  for (int i = 0; i < count; ++i) model_.put(ch);
  if (model_.pendingWrap()) model_.setCursorKnown(false);
}

void Writer::moveTo(int row, int column) {
  if (!addressable()) return;
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  out_ += cursorMove(model_, encoder_, row, column);
  model_.setCursor(row, column);
  model_.setCursorKnown(true);
}

void Writer::clearScreen() {
  if (&model_ != &shownScreen()) noteDraftCleared();
  const int after = encoder_.attributeAfterClear();
  if (after < 0) {
    syncAttr();  // ANSI terminals clear in the current background
    out_ += encoder_.clearScreen();
    model_.clear();
  } else {
    out_ += encoder_.clearScreen();
    const std::uint8_t pen = model_.currentAttr();
    model_.setAttr(static_cast<std::uint8_t>(after));
    model_.clear();
    model_.setAttr(pen);
    model_.setTerminalAttr(after);
  }
  model_.setCursorKnown(true);
}

void Writer::clearToEndOfLine() {
  if (!addressable()) return;
  syncAttr();
  out_ += encoder_.clearToEndOfLine();
  model_.clearToEndOfLine();
}

void Writer::ansi(std::string_view bytes) {
  if (!addressable()) {
    text(stripAnsi(model_, bytes));
    return;
  }
  // The stream's own text is drawn in whatever colour the terminal has: make it the model's.
  syncAttr();
  // An AVATAR terminal obeys ^V and ^Y inside an ANSI stream too. In sysop art they are glyphs
  // the terminal would not draw but act on, so they go out, and stay in the model, as blanks.
  std::string avatarSafe;
  if (mode_ == TerminalMode::Avatar) {
    avatarSafe.assign(bytes);
    for (char& ch : avatarSafe)
      if (static_cast<unsigned char>(ch) != 0x1B && encoder_.commandByte(static_cast<unsigned char>(ch))) ch = ' ';
    bytes = avatarSafe;
  }
  if (&model_ != &shownScreen()) {
    // On a draft the art is only drawn: what it changes goes out with the rest, in the colours
    // the terminal has by then. Art the model cannot follow all through goes out as it is, after
    // what was drawn before it.
    ScreenModel trial = model_;
    interpretAnsi(trial, bytes);
    if (!anyNewlyUnsure(model_, trial)) {
      trial.setCursorKnown(true);
      model_ = trial;
      return;
    }
    flushFrame();
    Writer direct(shownScreen(), mode_);
    direct.ansi(bytes);
    return;
  }
  appendAnsi(bytes);
  interpretAnsi(model_, bytes);
  // Screen files are drawn for terminals that wrap one way or the other; set the cursor
  // absolutely next time rather than trust where it ended.
  model_.setCursorKnown(false);
}

void Writer::raw(std::string_view bytes) {
  if (&model_ != &shownScreen()) {
    // Bytes the model cannot follow go out after what was drawn before them.
    flushFrame();
    Writer direct(shownScreen(), mode_);
    direct.raw(bytes);
    return;
  }
  appendRaw(bytes);
  model_.setTerminalAttr(-1);
  model_.setCursorKnown(false);
}

void Writer::paintRow(int row, int column, const Cell* cells, int count, bool onlyChanged) {
  if (row < 1 || row > kScreenRows || column < 1) return;
  count = std::min(count, kScreenColumns - column + 1);
  int i = 0;
  while (i < count) {
    Cell want = cells[i];
    if (acts(want.ch) || want.ch == 0xFF || encoder_.commandByte(want.ch)) want.ch = ' ';
    if (onlyChanged && addressable() && shows(model_, row, column + i, want)) {
      ++i;
      continue;
    }
    // Blanks from here to the end of the line, past the painted cells too: one clear.
    if (want.ch == ' ' && addressable() && blankToEndOfLine(model_, row, column, cells, i, count, want.attr)) {
      moveTo(row, column + i);
      setAttr(want.attr);
      clearToEndOfLine();
      return;
    }
    // A run of the same cell goes out as one repeat.
    int run = 1;
    while (i + run < count && cells[i + run] == cells[i] &&
           !(onlyChanged && shows(model_, row, column + i + run, want)))
      ++run;
    moveTo(row, column + i);
    setAttr(want.attr);
    repeat(want.ch, run);
    i += run;
  }
}

}  // namespace od::kit

namespace od::kit {
namespace {

bool blankGlyph(unsigned char ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }
// What a blank shows: its background, and the blink bit, which some terminals show as a bright
// background.
std::uint8_t background(std::uint8_t attr) { return attr & 0xF0; }
bool bright(std::uint8_t attr) { return attr & 0x88; }

// Whether a cell showing `now` looks as the spot asks.
bool showing(const Cell& now, const Writer::Spot& s) {
  if (now.unsure) return false;
  if (now == s.cell) return true;
  return s.anyForeground && blankGlyph(now.ch) && background(now.attr) == background(s.cell.attr);
}
bool showing(const ScreenModel& m, const Writer::Spot& s) { return showing(m.cell(s.row, s.column), s); }

// Cells passed over are sent again rather than stepped over only when they are this few.
constexpr int kMaxBridge = 8;

// More colours than this are not tried in every order, only in a few likely ones.
constexpr std::size_t kMaxPermutedColours = 4;
// With more, the most used ones are tried in every order.
constexpr std::size_t kMostUsedPermuted = 3;
// The nearest-first order is tried for no more cells than this (it weighs every pair).
constexpr std::size_t kMaxNearestFirst = 200;
// Of the orders, no more than this many are tried in full: those whose moves and colour
// changes weigh least (beyond them, the whole visit came out no shorter).
constexpr std::size_t kTried = 8;

}  // namespace

// What each cell of the screen is to show once the spots are painted: the last spot given for
// it, or else what it shows now.
class PaintTarget {
 public:
  PaintTarget(const ScreenModel& m, const std::vector<Writer::Spot>& spots) : model_(m) {
    for (const Writer::Spot& s : spots) index_[s.row - 1][s.column - 1] = &s;
  }
  bool isLast(const Writer::Spot& s) const { return index_[s.row - 1][s.column - 1] == &s; }
  bool given(int row, int column) const { return index_[row - 1][column - 1] != nullptr; }
  // The cell, and whether only its background matters.
  Writer::Spot at(int row, int column) const {
    if (const Writer::Spot* s = index_[row - 1][column - 1]) return *s;
    return Writer::Spot{row, column, model_.cell(row, column), false};
  }

 private:
  const ScreenModel& model_;
  const Writer::Spot* index_[kScreenRows][kScreenColumns] = {};
};

namespace {

// The first column from which the row is to be blank in one colour right to its end, and that
// colour (a flexible spot when only the background is fixed); 0 when the last cell is not.
int blankTail(const PaintTarget& wanted, int row, Writer::Spot& colour) {
  int from = 0;
  bool exact = false, any = false;
  for (int c = kScreenColumns; c >= 1; --c) {
    const Writer::Spot w = wanted.at(row, c);
    if (!blankGlyph(w.cell.ch)) break;
    if (any && background(w.cell.attr) != background(colour.cell.attr)) break;
    if (!w.anyForeground) {
      if (exact && w.cell.attr != colour.cell.attr) break;
      colour.cell.attr = w.cell.attr;
      exact = true;
    } else if (!any) {
      colour.cell.attr = w.cell.attr;
    }
    any = true;
    from = c;
  }
  colour.cell.ch = ' ';
  colour.anyForeground = !exact;
  return from;
}

// What a clear from a column to the end of its row costs about: the move there and the clear.
constexpr int kRowClearBytes = 6;

// Whether a clear in attr leaves the cell exactly as the model has it now.
bool clearKeeps(const ScreenModel& m, int row, int column, std::uint8_t attr) {
  const Cell& now = m.cell(row, column);
  return !now.unsure && now.ch == ' ' && now.attr == attr;
}

// The rows where a clear from some column to the end, the cells after it painted anew, likely
// costs less than painting as they are: each blank still to paint that the clear makes spares
// its print (and the move to it, when the cell before it is not painted either), each cell
// after it that looks right already and that the clear changes must be sent again as it was
// (with a move to it, alike), and the move to the clear and the clear cost a few bytes. The
// clear may be in the colour of a blank to paint or of a blank the row shows already; it starts
// on a blank it makes and passes no cell the kit is unsure of that is not to be painted. A trial
// of the paint says which way is cheaper in fact.
std::vector<Writer::Spot> rowClears(const ScreenModel& m, const PaintTarget& wanted, const std::vector<Writer::Spot>& todo) {
  std::vector<Writer::Spot> starts;
  for (std::size_t i = 0; i < todo.size();) {
    const int row = todo[i].row;
    std::vector<std::uint8_t> colours;
    auto offer = [&](std::uint8_t attr) {
      if (std::find(colours.begin(), colours.end(), attr) == colours.end()) colours.push_back(attr);
    };
    std::array<bool, 256> backgrounds{};
    for (; i < todo.size() && todo[i].row == row; ++i)
      if (blankGlyph(todo[i].cell.ch)) offer(todo[i].cell.attr), backgrounds[background(todo[i].cell.attr)] = true;
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& now = m.cell(row, c);
      if (now.ch == ' ' && !now.unsure && backgrounds[background(now.attr)]) offer(now.attr);
    }
    int bestSaving = 0;
    Writer::Spot best{};
    for (std::uint8_t attr : colours) {
      const Cell cleared{' ', attr};
      // What the clear does to each cell: leaves it as it is, makes a blank that was to be
      // painted, changes one that looked right (to be sent again), or leaves it to be painted.
      enum Effect { kKeeps, kMakes, kLoses, kLeaves };
      std::array<Effect, kScreenColumns + 1> effect{};
      // No clear starts before a cell the kit is unsure of that is not to be painted, nor before
      // one that looks right already and would look otherwise until it is sent again.
      int from = 1;
      for (int c = 1; c <= kScreenColumns; ++c) {
        if (m.cell(row, c).unsure && !wanted.given(row, c)) from = c + 1;
        const Writer::Spot w = wanted.at(row, c);
        if (showing(m, w)) {
          effect[c] = clearKeeps(m, row, c, attr) ? kKeeps : kLoses;
          const Cell& now = m.cell(row, c);
          if (!blankGlyph(now.ch) || background(now.attr) != background(attr)) from = c + 1;
        } else {
          effect[c] = showing(cleared, w) ? kMakes : kLeaves;
        }
      }
      // A cell painted after one that is not takes a move to it as well as its print.
      constexpr int kMove = 3;
      int saving = -kRowClearBytes;
      for (int c = kScreenColumns; c >= from; --c) {
        const Effect before = c > 1 ? effect[c - 1] : kKeeps;
        if (effect[c] == kMakes) saving += 1 + (before == kKeeps || before == kLoses ? kMove : 0);
        if (effect[c] == kLoses) saving -= 1 + (before == kKeeps || before == kMakes ? kMove : 0);
        if (effect[c] == kMakes && saving > bestSaving) bestSaving = saving, best = Writer::Spot{row, c, cleared, false};
      }
    }
    if (bestSaving > 0) starts.push_back(best);
  }
  return starts;
}

}  // namespace

// Sends the steps in the order given, runs of one cell side by side as one repeat.
void Writer::emitSteps(const std::vector<Step>& steps, const PaintTarget& target) {
  // The cells still to be sent later in this order: passed over on the way, they may take any
  // glyph now.
  std::vector<int> later(static_cast<std::size_t>(kScreenRows * kScreenColumns), 0);
  for (const Step& step : steps)
    if (!step.clearToEnd) ++later[static_cast<std::size_t>((step.spot.row - 1) * kScreenColumns + step.spot.column - 1)];
  later_ = &later;
  std::size_t done = 0;
  for (std::size_t i = 0; i < steps.size();) {
    for (; done < i; ++done)
      if (!steps[done].clearToEnd)
        --later[static_cast<std::size_t>((steps[done].spot.row - 1) * kScreenColumns + steps[done].spot.column - 1)];
    const Spot& s = steps[i].spot;
    std::uint8_t attr = s.cell.attr;
    const int terminal = model_.terminalAttr();
    if (s.anyForeground && terminal >= 0 && background(static_cast<std::uint8_t>(terminal)) == background(attr))
      attr = static_cast<std::uint8_t>(terminal);
    bridge(s.row, s.column, target);
    moveTo(s.row, s.column);
    setAttr(attr);
    if (steps[i].clearToEnd) {
      clearToEndOfLine();
      ++i;
      continue;
    }
    // The run takes the next steps while they are its cell side by side, and cells between them
    // that look right with the run's cell too.
    const Cell sent{s.cell.ch, attr};
    std::size_t next = i + 1;
    int length = 1;
    for (int c = s.column + 1; c <= kScreenColumns && c - (s.column + length) < kMaxBridge; ++c) {
      const Spot* step = next < steps.size() && !steps[next].clearToEnd ? &steps[next].spot : nullptr;
      if (step && step->row == s.row && step->column == c && showing(sent, *step)) {
        ++next;
        length = c - s.column + 1;
      } else if (!showing(sent, target.at(s.row, c))) {
        break;
      }
    }
    repeat(s.cell.ch, length);
    i = next;
  }
  later_ = nullptr;
}

// A short way right along the row can be cheaper sent as the cells passed over, when each of
// them looks as it is to look once sent again in the terminal's colour.
void Writer::bridge(int row, int column, const PaintTarget& target) {
  const int terminal = model_.terminalAttr();
  if (!model_.cursorCertain() || model_.cursorRow() != row || terminal < 0) return;
  const int from = model_.cursorColumn();
  if (column <= from || column - from > kMaxBridge) return;
  std::string glyphs;
  std::size_t cost = 0;
  for (int c = from; c < column; ++c) {
    unsigned char ch = model_.ch(row, c);
    if (blankGlyph(ch)) ch = ' ';
    const bool resendable = (ch >= 0x20 && ch < 0x7F) || (ch >= 0x80 && ch < 0xFF);
    const bool sentLater = later_ && (*later_)[static_cast<std::size_t>((row - 1) * kScreenColumns + c - 1)] > 0;
    // A cell sent later anyway may show anything meanwhile.
    if (sentLater) {
      if (!resendable) ch = ' ';
    } else if (!resendable || !showing(Cell{ch, static_cast<std::uint8_t>(terminal)}, target.at(row, c))) {
      return;
    }
    glyphs.push_back(static_cast<char>(ch));
    cost += encoder_.glyphLength(ch);
  }
  if (cost >= cursorMove(model_, encoder_, row, column).size()) return;
  model_.setAttr(static_cast<std::uint8_t>(terminal));
  text(glyphs);
}

// The cursor and the colour the terminal holds as steps go out, and what the next step's move
// and colour change cost from there.
class Writer::Walk {
 public:
  explicit Walk(const Writer& w)
      : costs_(StepCosts::of(w.encoder_)),
        certain_(w.model_.cursorCertain()),
        row_(w.model_.cursorRow()),
        column_(w.model_.cursorColumn()),
        attr_(w.model_.terminalAttr()) {}
  int cost(const Spot& s) const {
    return costs_.move(certain_, row_, column_, s.row, s.column) + (keeps(s) ? 0 : costs_.attribute(attr_, s.cell.attr));
  }
  int costTo(int row, int column) const { return costs_.move(certain_, row_, column_, row, column); }
  void take(const Step& step) {
    const Spot& s = step.spot;
    if (!keeps(s)) attr_ = s.cell.attr;
    row_ = s.row;
    column_ = step.clearToEnd ? s.column : s.column + 1;
    // A glyph in the last column leaves the cursor's place in doubt.
    certain_ = column_ <= kScreenColumns;
  }

 private:
  // A blank that may have any foreground goes out in the terminal's colour when its background
  // is the one held.
  bool keeps(const Spot& s) const {
    return s.anyForeground && attr_ >= 0 && background(static_cast<std::uint8_t>(attr_)) == background(s.cell.attr);
  }
  const StepCosts& costs_;
  bool certain_;
  int row_, column_, attr_;
};

// The steps taken cheapest first: from where the cursor is, in the colour the terminal has,
// the step whose move and colour change cost the least next (the first in reading order among
// equals), and so on. Cells of several colours that lie close together go out together.
std::vector<Writer::Step> Writer::nearestFirst(const std::vector<Step>& base) const {
  std::vector<Step> order;
  order.reserve(base.size());
  std::vector<bool> taken(base.size(), false);
  Walk walk(*this);
  for (std::size_t k = 0; k < base.size(); ++k) {
    std::size_t best = 0;
    int bestCost = -1;
    for (std::size_t j = 0; j < base.size() && bestCost != 0; ++j) {
      if (taken[j]) continue;
      const int cost = walk.cost(base[j].spot);
      if (bestCost < 0 || cost < bestCost) best = j, bestCost = cost;
    }
    taken[best] = true;
    order.push_back(base[best]);
    walk.take(base[best]);
  }
  return order;
}

int Writer::estimate(const std::vector<Step>& order) const {
  Walk walk(*this);
  int total = 0;
  for (const Step& step : order) {
    total += walk.cost(step.spot);
    walk.take(step);
  }
  return total + (endRow_ > 0 ? walk.costTo(endRow_, endColumn_) : 0);
}

std::size_t Writer::endBytes() const {
  return endRow_ > 0 ? cursorMove(model_, encoder_, endRow_, endColumn_).size() : 0;
}

void Writer::paintSpots(const Spot* spots, int count) { paintSpots(spots, count, true); }

void Writer::paintSpotsInReadingOrder(const Spot* spots, int count) {
  readingOrder_ = true;
  paintSpots(spots, count, true);
  readingOrder_ = false;
}

std::uint8_t Writer::commonBlank(const Spot* spots, int count) const {
  if (encoder_.attributeAfterClear() >= 0) return static_cast<std::uint8_t>(encoder_.attributeAfterClear());
  int tally[16] = {};
  for (int i = 0; i < count; ++i)
    if (blankGlyph(spots[i].cell.ch)) ++tally[spots[i].cell.attr >> 4];
  int best = 0;
  for (int b = 1; b < 16; ++b)
    if (tally[b] > tally[best]) best = b;
  return static_cast<std::uint8_t>((best << 4) | 0x07);
}

void Writer::clearRowsFrom(const std::vector<Spot>& starts) {
  for (const Spot& s : starts) {
    moveTo(s.row, s.column);
    setAttr(s.cell.attr);
    clearToEndOfLine();
  }
}

bool Writer::paintAfterClear(const Spot* spots, int count, const PaintTarget& wanted, const std::vector<Spot>& todo) {
  const bool whole = count >= kScreenRows * kScreenColumns;
  const std::vector<Spot> rows = readingOrder_ ? std::vector<Spot>{} : rowClears(model_, wanted, todo);
  if (!whole && rows.empty()) return false;
  // The paint on a copy of the screen, after what `first` sends: the bytes and the screen after.
  struct Trial {
    ScreenModel screen;
    std::string bytes;
    std::size_t size;
  };
  auto trial = [&](auto first, const Spot* paint, int cells) {
    Trial t{model_, {}, 0};
    Writer dry(t.screen, mode_);
    dry.endAt(endRow_, endColumn_);
    dry.readingOrder_ = readingOrder_;
    first(dry);
    dry.paintSpots(paint, cells, false);
    t.bytes.swap(dry.out_);  // a trial: nothing of it goes out from there
    t.size = t.bytes.size() + dry.endBytes();
    return t;
  };
  const std::uint8_t clearAttr = commonBlank(spots, count);
  Trial best = trial([](Writer&) {}, spots, count);
  if (whole)
    if (Trial t = trial(
            [&](Writer& w) {
              w.setAttr(clearAttr);
              w.clearScreen();
            },
            spots, count);
        t.size < best.size)
      best = std::move(t);
  if (!rows.empty()) {
    // The cells that look right already and that a clear changes are put back as they were.
    std::vector<Spot> kept(spots, spots + count);
    for (const Spot& start : rows)
      for (int c = start.column; c <= kScreenColumns; ++c)
        if (showing(model_, wanted.at(start.row, c)) && !clearKeeps(model_, start.row, c, start.cell.attr))
          kept.push_back(Spot{start.row, c, model_.cell(start.row, c), false});
    if (Trial t = trial([&](Writer& w) { w.clearRowsFrom(rows); }, kept.data(), static_cast<int>(kept.size())); t.size < best.size)
      best = std::move(t);
  }
  // The cheapest goes out as it was tried.
  model_ = best.screen;
  out_ += best.bytes;
  return true;
}

void Writer::paintSpots(const Spot* spots, int count, bool mayClear) {
  const std::uint8_t pen = model_.currentAttr();
  std::vector<Spot> given;
  for (int i = 0; i < count; ++i) {
    Spot s = spots[i];
    if (s.row < 1 || s.row > kScreenRows || s.column < 1 || s.column > kScreenColumns) continue;
    if (acts(s.cell.ch) || s.cell.ch == 0xFF || encoder_.commandByte(s.cell.ch)) s.cell.ch = ' ';
    if (s.cell.ch != ' ') s.anyForeground = false;
    if (!addressable()) {
      // The caller's text goes where its cursor is: the characters as they come.
      setAttr(s.cell.attr);
      text(std::string_view(reinterpret_cast<const char*>(&s.cell.ch), 1));
      continue;
    }
    given.push_back(s);
  }
  // A cell given twice is to show the last one.
  const PaintTarget wanted(model_, given);
  std::vector<Spot> todo;
  for (const Spot& s : given)
    if (wanted.isLast(s) && !showing(model_, s)) todo.push_back(s);
  if (todo.empty()) {
    model_.setAttr(pen);
    return;
  }
  std::sort(todo.begin(), todo.end(), [](const Spot& a, const Spot& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  if (mayClear && paintAfterClear(spots, count, wanted, todo)) {
    model_.setAttr(pen);
    return;
  }

  // The work as it stands, and again with each row's blank end as one clear where it has one.
  std::vector<Step> plain, cleared;
  for (std::size_t i = 0; i < todo.size();) {
    const int row = todo[i].row;
    Spot tail{};
    const int from = blankTail(wanted, row, tail);
    bool clearing = false;
    for (; i < todo.size() && todo[i].row == row; ++i) {
      plain.push_back(Step{todo[i], false});
      if (from == 0 || todo[i].column < from) {
        cleared.push_back(Step{todo[i], false});
      } else if (!clearing) {
        // The first cell to paint in the blank end starts the clear; it covers the rest.
        tail.row = row;
        tail.column = todo[i].column;
        cleared.push_back(Step{tail, true});
        clearing = true;
      }
    }
  }
  std::vector<std::vector<Step>> bases{plain};
  if (cleared.size() < plain.size() ||
      std::any_of(cleared.begin(), cleared.end(), [](const Step& s) { return s.clearToEnd; }))
    bases.push_back(cleared);

  // The candidate orders of each: as the rows run, and colour by colour in several orders of
  // colours.
  std::vector<std::vector<Step>> orders;
  for (const std::vector<Step>& base : bases) {
    orders.push_back(base);
    std::vector<std::uint8_t> colours;
    for (const Step& s : base)
      if (!s.spot.anyForeground && std::find(colours.begin(), colours.end(), s.spot.cell.attr) == colours.end())
        colours.push_back(s.spot.cell.attr);
    auto byColour = [&](const std::vector<std::uint8_t>& sequence) {
      std::vector<Step> order;
      std::vector<bool> taken(base.size(), false);
      for (std::uint8_t colour : sequence)
        for (std::size_t i = 0; i < base.size(); ++i) {
          const Spot& s = base[i].spot;
          // A blank that may have any foreground goes with the first colour of its background.
          bool fits = s.anyForeground ? background(s.cell.attr) == background(colour) : s.cell.attr == colour;
          if (fits && !taken[i]) {
            Step placed = base[i];
            placed.spot.cell.attr = colour;
            placed.spot.anyForeground = false;
            order.push_back(placed);
            taken[i] = true;
          }
        }
      for (std::size_t i = 0; i < base.size(); ++i)
        if (!taken[i]) order.push_back(base[i]);
      orders.push_back(std::move(order));
    };
    if (colours.size() > 1 && !readingOrder_) {
      std::vector<std::uint8_t> sequence = colours;
      if (sequence.size() <= kMaxPermutedColours) {
        std::sort(sequence.begin(), sequence.end());
        do byColour(sequence);
        while (std::next_permutation(sequence.begin(), sequence.end()));
      } else {
        byColour(sequence);
        // Bright and blinking colours last: turning them off costs a full reset in ANSI.
        std::stable_partition(sequence.begin(), sequence.end(), [](std::uint8_t a) { return !bright(a); });
        byColour(sequence);
        // The most used colours in every order, the others after them (bright ones last).
        std::vector<std::size_t> uses(256, 0);
        for (const Step& st : base) ++uses[st.spot.cell.attr];
        std::stable_sort(sequence.begin(), sequence.end(), [&](std::uint8_t a, std::uint8_t b) { return uses[a] > uses[b]; });
        std::vector<std::uint8_t> first(sequence.begin(), sequence.begin() + kMostUsedPermuted);
        std::vector<std::uint8_t> rest(sequence.begin() + kMostUsedPermuted, sequence.end());
        std::stable_partition(rest.begin(), rest.end(), [](std::uint8_t a) { return !bright(a); });
        std::sort(first.begin(), first.end());
        do {
          std::vector<std::uint8_t> order = first;
          order.insert(order.end(), rest.begin(), rest.end());
          byColour(order);
        } while (std::next_permutation(first.begin(), first.end()));
      }
    }
  }

  if (!readingOrder_)
    for (const std::vector<Step>& base : bases)
      if (base.size() > 1 && base.size() <= kMaxNearestFirst) orders.push_back(nearestFirst(base));

  // The orders the moves and colour changes weigh least are tried on a copy of the screen (as
  // the rows run always), and the shortest goes out.
  std::vector<std::size_t> tried(orders.size());
  for (std::size_t k = 0; k < orders.size(); ++k) tried[k] = k;
  if (orders.size() > kTried) {
    std::vector<int> weight(orders.size());
    for (std::size_t k = 0; k < orders.size(); ++k) weight[k] = estimate(orders[k]);
    std::stable_sort(tried.begin() + 1, tried.end(), [&](std::size_t a, std::size_t b) { return weight[a] < weight[b]; });
    tried.resize(kTried);
  }
  std::size_t best = 0, bestSize = 0;
  for (std::size_t k : tried) {
    ScreenModel trial = model_;
    Writer dry(trial, mode_);
    dry.endAt(endRow_, endColumn_);
    dry.emitSteps(orders[k], wanted);
    const std::size_t size = dry.out_.size() + dry.endBytes();
    dry.out_.clear();
    if (k == 0 || size < bestSize) {
      best = k;
      bestSize = size;
    }
  }
  emitSteps(orders[best], wanted);
  model_.setAttr(pen);
}

}  // namespace od::kit
