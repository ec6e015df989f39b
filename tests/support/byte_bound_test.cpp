// The byte bound is a lower bound: hand-made short ways of changing a screen, and random
// sequences of the operations terminals share that leave alone the cells that are to stay,
// never come in under it.
#include "support/byte_bound.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "doorkit/screen/ansi_interpreter.h"
#include "doorkit/screen/encoder.h"

namespace {

using od::kit::ScreenModel;
using od::kit::TerminalMode;

ScreenModel blankHome() {
  ScreenModel m;
  m.setTerminalAttr(0x07);
  m.setCursorKnown(true);
  return m;
}

ScreenModel afterAnsi(ScreenModel m, const std::string& bytes) {
  od::kit::interpretAnsi(m, bytes);
  return m;
}

TEST(ByteBound, TwoColumnsOfCrossesByLineFeedAndBackspace) {
  // An X in rows 5 to 9 at columns 10 and 60, drawn down each column with ESC[B BS.
  std::string bytes = "\x1b[5;10HX";
  for (int i = 0; i < 4; ++i) bytes += "\x1b[B\bX";
  bytes += "\x1b[5;60HX";
  for (int i = 0; i < 4; ++i) bytes += "\x1b[B\bX";
  ASSERT_EQ(bytes.size(), 56u);
  const ScreenModel before = blankHome();
  const ScreenModel after = afterAnsi(before, bytes);
  for (int r = 5; r <= 9; ++r) ASSERT_EQ(after.rowText(r), std::string(9, ' ') + "X" + std::string(49, ' ') + "X");
  const std::size_t bound = byteBound(before, after, TerminalMode::Ansi);
  // Ten glyphs; each X below another reached from the one above in 2 bytes (BS LF); the top
  // right one in 4 from just after the one below it (ESC[A BS), the top left one in 3 from the
  // other (CR, TAB, a blank sent again). Each place is left once: just after the bottom left X
  // no glyph is nearer than 2 bytes over its share (ESC[A BS to the one above, 4 against 2),
  // and just after the bottom right X none nearer than 1 over (ESC[4A BS to the top right, 5
  // against 4); the cursor ends there, which gives that one back.
  EXPECT_EQ(bound, 10u + 8 * 2 + 4 + 3 + 2 + 1 - 1);
  EXPECT_LE(bound, bytes.size());
  // Shorter again: LF BS keeps to single bytes.
  std::string shorter = "\x1b[5;10HX";
  for (int i = 0; i < 4; ++i) shorter += "\n\bX";
  shorter += "\x1b[5;60HX";
  for (int i = 0; i < 4; ++i) shorter += "\n\bX";
  EXPECT_EQ(afterAnsi(before, shorter).rowText(9), after.rowText(9));
  EXPECT_LE(bound, shorter.size());
}

TEST(ByteBound, ABlankAmidTextThatStaysIsComeToAsAGlyphIs) {
  // The o of "Row 5" blanked and the cursor back home: no clear to the end of the row can blank
  // it without the text after it, so the cursor goes there and prints it (10 bytes as sent; four
  // line feeds and the R again would take 5 to get there). Counted as places come to and left,
  // the end (which is the start) may come first for nothing, so the bound is the blank's byte
  // and the shares of the way there (6) and back (3) less those 3: 7. A blank that is not come
  // to leaves the blank's byte alone.
  ScreenModel start = blankHome();
  od::kit::interpretAnsi(start, "\x1b[5;1HRow 5 of text\x1b[H");
  const std::string bytes = "\x1b[5;2H \x1b[H";
  const ScreenModel after = afterAnsi(start, bytes);
  ASSERT_EQ(after.rowText(5), "R w 5 of text");
  EXPECT_EQ(byteBound(start, after, TerminalMode::Ansi), 7u);
}

TEST(ByteBound, AGlyphSentAgainOnTheWayCostsItsOwnBytes) {
  // "A─B" becomes "a─b". Between the two, the line that stays is stepped over (ESC[C) or sent
  // again, which in UTF-8 is three bytes as well: five bytes in all, either way.
  ScreenModel start = blankHome();
  od::kit::interpretAnsi(start, "A\xC4" "B\x1b[H");
  const std::string bytes = "a\x1b[Cb";
  const ScreenModel after = afterAnsi(start, bytes);
  ASSERT_EQ(after.ch(1, 2), 0xC4);
  EXPECT_EQ(byteBound(start, after, TerminalMode::Ansi, utf8GlyphBytes), 5u);
  // In code page 437 the line is sent again for one byte.
  EXPECT_EQ(byteBound(start, after, TerminalMode::Ansi), 3u);
}

TEST(ByteBound, AColourTheTargetsNeedIsEnteredOnce) {
  // Red X and white Y by turns from a white terminal: red must be taken at least once, from
  // another colour. Sent by colour, 18 bytes: ESC[31m X, a blank sent again, X, ESC[m, BS BS Y,
  // ESC[C Y. Red's share of entering it (its cheapest change, 5 bytes, less one) is counted once
  // and taken off every change into red on the way: the bound comes to 11, where without it the
  // ways found cycles within each colour and came to 9.
  const ScreenModel before = blankHome();
  const std::string bytes = "\x1b[31mX X\x1b[m\b\bY\x1b[CY";
  const ScreenModel after = afterAnsi(before, bytes);
  ASSERT_EQ(after.rowText(1), "XYXY");
  ASSERT_EQ(after.attr(1, 3), 0x04);
  EXPECT_EQ(byteBound(before, after, TerminalMode::Ansi), 11u);
}

TEST(ByteBound, CheapWaysOfEachKind) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing to do", ""},
      {"a glyph where the cursor stands", "A"},
      {"a word further along the row", "\x1b[1;30HHello"},
      {"a colour change and a glyph", "\x1b[1;33mX"},
      {"a cleared row end", "\x1b[3;1HAB\x1b[K"},
      {"a clear and a word", "\x1b[2J\x1b[12;30HDone"},
      {"a scroll", "\x1b[25;1H\nNew last row"},
      {"scrolls by line feeds and a wrap", "\x1b[25;80HZ\n\n\nX"},
      {"saved and restored", "\x1b[5;5HA\x1b[s\x1b[20;70HB\x1b[uC"},
      // One spot saved, come back to again and again between far places: each restore and the
      // step after it beat a position there.
      {"one saved spot serving many", "\x1b[12;40H\x1b[sX\x1b[HY\x1b[u\nX\x1b[25HY\x1b[u\bX\x1b[;80HY\x1b[u\x1b[AX\x1b[25;80HY"},
      // The cursor back where input goes, after a glyph further along.
      {"a glyph and back to the prompt", "\x1b[7C8\x1b[8D"},
      {"the prompt kept by a save", "\x1b[s\x1b[10;10HX\x1b[u"},
      // A blank before text that stays is printed where it is: no clear can reach it.
      {"a blank printed amid text", "\x1b[5;2H "},
      // Blanks printed on the way in their own background are their last prints.
      {"blanks in their background on the way", "\x1b[44mA   B"},
  };
  // The screen starts as text on every row.
  ScreenModel start = blankHome();
  for (int r = 1; r <= 24; ++r) od::kit::interpretAnsi(start, "\x1b[" + std::to_string(r) + ";1HRow " + std::to_string(r) + " of text");
  start.setCursor(1, 1);
  for (const Case& c : cases) {
    const ScreenModel after = afterAnsi(start, c.bytes);
    EXPECT_LE(byteBound(start, after, TerminalMode::Ansi), c.bytes.size()) << c.what;
  }
}

TEST(ByteBound, CheapAvatarWaysWithRepeats) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      // A repeat of what a row already shows moves the cursor along it for 3 bytes.
      {"a repeat as a move over what stays", std::string("\x19-\x13") + "X"},
      {"a repeat over targets and what stays", std::string("\x19-\x1e")},
      {"a row of blanks by repeat, then a glyph in it", std::string("\x16\x08\x03\x01\x19 \x50\x16\x08\x03\x0aY")},
      {"a repeat and back to the start", std::string("\x19*\x0a\x16\x08\x01\x01")},
      // One repeat split by a glyph printed into it afterwards: three runs from two writes.
      {"a glyph into a repeat", std::string("\x16\x08\x02\x01\x19=\x50\x16\x08\x02\x28X")},
  };
  // Row 1 shows twenty dashes, row 3 text; the cursor starts home.
  ScreenModel start = blankHome();
  od::kit::interpretAnsi(start, std::string(20, '-') + "\x1b[3;1HSome text on row three");
  start.setCursor(1, 1);
  for (const Case& c : cases) {
    ScreenModel after = start;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(c.bytes[i]);
      if (b == 0x19) {
        for (int n = 0; n < static_cast<unsigned char>(c.bytes[i + 2]); ++n) after.put(static_cast<unsigned char>(c.bytes[i + 1]));
        i += 2;
      } else if (b == 0x16) {
        after.setCursor(static_cast<unsigned char>(c.bytes[i + 2]), static_cast<unsigned char>(c.bytes[i + 3]));
        i += 3;
      } else {
        after.put(b);
      }
    }
    EXPECT_LE(byteBound(start, after, TerminalMode::Avatar), c.bytes.size()) << c.what;
  }
}

// Random sequences of the shared operations, applied as a terminal applies them.
class RandomOperations {
 public:
  RandomOperations(TerminalMode mode, unsigned seed) : mode_(mode), random_(seed) {}

  // Appends one operation's bytes and applies it to the model.
  void step(ScreenModel& m, std::string& bytes) {
    const od::kit::Encoder& enc = od::kit::encoderFor(mode_);
    const bool avatar = mode_ == TerminalMode::Avatar;
    const unsigned char glyphs[] = {'A', 'B', ' ', 0xB3, 'x'};
    std::string op;
    switch (pick(avatar ? 16 : 12)) {
      case 0: case 1: case 2: {
        const int n = 1 + pick(6);
        const unsigned char g = glyphs[pick(5)];
        op.assign(static_cast<std::size_t>(n), static_cast<char>(g));
        for (int i = 0; i < n; ++i) m.put(g);
        break;
      }
      case 3: op = "\r"; m.put('\r'); break;
      case 4: op = "\n"; m.put('\n'); break;
      case 5: op = "\b"; m.put('\b'); break;
      case 6: {
        const int r = 1 + pick(25), c = 1 + pick(80);
        op = enc.position(r, c);
        m.setCursor(r, c);
        break;
      }
      case 7: {
        const int n = 1 + pick(4), dir = pick(4);
        const int dr[] = {-n, n, 0, 0}, dc[] = {0, 0, n, -n};
        op = dir == 0 ? enc.up(n) : dir == 1 ? enc.down(n) : dir == 2 ? enc.right(n) : enc.left(n);
        m.setCursor(m.cursorRow() + dr[dir], m.cursorColumn() + dc[dir]);
        break;
      }
      case 8: {
        const std::uint8_t to = static_cast<std::uint8_t>(pick(256));
        op = enc.attribute(m.terminalAttr(), avatar ? to & 0x7F : to);
        m.setAttr(avatar ? to & 0x7F : to);
        m.setTerminalAttr(m.currentAttr());
        break;
      }
      case 9: op = enc.clearToEndOfLine(); m.clearToEndOfLine(); break;
      case 10:
        op = "\x1b[2J";
        m.clear();
        break;
      case 11:
        if (pick(2)) {
          op = "\x1b[s";
          m.saveCursor();
        } else {
          op = "\x1b[u";
          m.restoreCursor();
        }
        break;
      case 12: case 13: {  // ^Y c n
        const unsigned char g = glyphs[pick(5)];
        const int n = 1 + pick(255);
        op = {0x19, static_cast<char>(g), static_cast<char>(n)};
        for (int i = 0; i < n; ++i) m.put(g);
        break;
      }
      case 14:
        op = "\x0c";
        m.setAttr(0x03);
        m.setTerminalAttr(0x03);
        m.clear();
        break;
      case 15:
        op = {0x16, 0x02};
        m.setAttr(static_cast<std::uint8_t>(m.currentAttr() | 0x80));
        m.setTerminalAttr(m.currentAttr());
        break;
    }
    bytes += op;
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  TerminalMode mode_;
  std::mt19937 random_;
};

// Whether a cell looks the same in both: the same glyph and colour, or blanks of one background.
bool looksAlike(const od::kit::Cell& a, const od::kit::Cell& b) {
  auto blank = [](unsigned char ch) { return ch == ' ' || ch == 0 || ch == 0xFF; };
  if (blank(a.ch) && blank(b.ch)) return (a.attr & 0x70) == (b.attr & 0x70);
  return a == b;
}

// The bound holds for sequences that leave alone the cells that are to stay as they are: a
// cell that looks the same before and after never looks otherwise on the way.
bool leavesStayingCellsAlone(const ScreenModel& before, const std::vector<ScreenModel>& onTheWay, const ScreenModel& after) {
  for (int r = 1; r <= od::kit::kScreenRows; ++r)
    for (int c = 1; c <= od::kit::kScreenColumns; ++c) {
      if (!looksAlike(before.cell(r, c), after.cell(r, c))) continue;
      for (const ScreenModel& m : onTheWay)
        if (!looksAlike(before.cell(r, c), m.cell(r, c))) return false;
    }
  return true;
}

TEST(ByteBound, NoRandomSequenceOfSharedOperationsComesInUnderIt) {
  for (TerminalMode mode : {TerminalMode::Ansi, TerminalMode::Avatar}) {
    RandomOperations ops(mode, mode == TerminalMode::Ansi ? 26u : 27u);
    int checked = 0;
    for (int trial = 0; checked < 300 && trial < 3000; ++trial) {
      ScreenModel before = blankHome();
      std::string ignored;
      for (int i = ops.pick(80); i > 0; --i) ops.step(before, ignored);
      before.setCursorKnown(!before.pendingWrap());
      ScreenModel after = before;
      std::string bytes;
      std::vector<ScreenModel> onTheWay;
      for (int i = 1 + ops.pick(30); i > 0; --i) {
        ops.step(after, bytes);
        onTheWay.push_back(after);
      }
      if (!leavesStayingCellsAlone(before, onTheWay, after)) continue;
      ++checked;
      const std::size_t bound = byteBound(before, after, mode);
      ASSERT_LE(bound, bytes.size()) << (mode == TerminalMode::Ansi ? "ANSI" : "AVATAR") << " trial " << trial;
    }
    EXPECT_EQ(checked, 300) << "too few sequences leave the staying cells alone";
  }
}

}  // namespace
