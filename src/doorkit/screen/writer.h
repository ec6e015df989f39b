// The writer: the only way output changes the screen model. Each operation updates the model
// exactly as the caller's terminal will change and adds the bytes for that terminal (through
// its encoder); the bytes go out in one piece when the writer is done.
//
// Colours are lazy: setAttr only changes the model's current attribute, and the terminal gets
// the change just before a glyph or a clear needs it, so a colour set and changed again
// before any text costs nothing. Byte 0xFF never goes out (it shows as a plain space, which
// is also what the model keeps); see terminal.h for why.
//
// Plain-text callers have no cursor positioning: moveTo sends nothing and leaves the model's
// cursor where the text really is, clearToEndOfLine does nothing, so the model stays what the
// caller sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/screen/encoder.h"
#include "doorkit/screen/frame.h"
#include "doorkit/screen/screen_model.h"

namespace od::kit {

class PaintTarget;

class Writer {
 public:
  // On the caller's screen model, in the caller's terminal mode.
  Writer();
  Writer(ScreenModel& model, TerminalMode mode);
  ~Writer();  // sends what is left
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool addressable() const { return encoder_.addressable(); }
  TerminalMode mode() const { return mode_; }
  ScreenModel& model() { return model_; }

  void setAttr(std::uint8_t attr) { model_.setAttr(attr); }
  // Text as a terminal takes it: CR, LF, BS, TAB and BEL act, form feed clears the screen,
  // every other byte is a glyph. A byte that would start a terminal command (ESC; for AVATAR
  // also ^V and ^Y) goes out as a blank, so the text cannot do what only the kit should.
  void text(std::string_view bytes);
  void repeat(unsigned char ch, int count);
  void moveTo(int row, int column);
  void clearScreen();
  void clearToEndOfLine();
  // An ANSI stream: interpreted into the model and sent as it is, or for plain callers with
  // its sequences taken out.
  void ansi(std::string_view bytes);
  // Bytes the model cannot follow (a RIP screen): sent as they are; afterwards the kit knows
  // neither the terminal's colour nor its cursor.
  void raw(std::string_view bytes);
  // Puts cells[0..count) at row, column onwards; with onlyChanged, cells already showing
  // that content are not sent (the cursor moves over them).
  void paintRow(int row, int column, const Cell* cells, int count, bool onlyChanged);

  // One cell to put anywhere on the screen. A blank marked anyForeground only needs its
  // background (and blink, which some terminals show as a bright background): a space in any
  // foreground of those will do.
  struct Spot {
    int row, column;
    Cell cell;
    bool anyForeground = false;
  };
  // Puts the spots on the screen, skipping those already showing; a cell given twice gets the
  // last. The cells may go out in any order: the writer weighs row by row, colour by colour
  // (cells of one colour sent together, with cursor moves between) and cheapest step first,
  // each with and without a clear to the end of the line where a row is to end in blanks of
  // one colour; the few orders whose moves and colour changes weigh least are tried in full,
  // and the shortest goes out (counting the move to endAt's place, when given). A few cells
  // passed over may be sent again instead of moving over them, when that leaves them looking
  // as they are to look. Plain callers get the characters in the order given, as text.
  // Afterwards the cursor is wherever the last cell left it.
  // When the spots cover the whole screen, a clear followed by the cells that are not blank is
  // tried too; and where a row's blanks to paint lie between cells to be painted anyway, a clear
  // of the row from one of those blanks, the cells after it then painted. Either is taken when
  // it costs less. A row's clear passes no cell that looks right already and would look
  // otherwise until it is sent again, so what stays on that row never flickers.
  void paintSpots(const Spot* spots, int count);
  // Where the cursor goes once the spots are painted: the orders are weighed with that move
  // included. Until it is set they are weighed without it.
  void endAt(int row, int column) { endRow_ = row, endColumn_ = column; }
  // The same, with the cells sent as they are read, row by row and left to right: a piece of
  // text reaches the caller in one piece, however its colours change.
  void paintSpotsInReadingOrder(const Spot* spots, int count);

  // Sends the bytes gathered so far.
  void send();
  // The bytes gathered and not yet sent.
  const std::string& pending() const { return out_; }

 private:
  void glyph(unsigned char ch);
  void syncAttr();
  void appendRaw(std::string_view bytes);
  // An ANSI stream's bytes, its glyphs in the terminal's encoding.
  void appendAnsi(std::string_view bytes);
  // A spot to send, or with clearToEnd a clear from it to the end of its row in its colour.
  struct Step {
    Spot spot;
    bool clearToEnd = false;
  };
  void emitSteps(const std::vector<Step>& steps, const PaintTarget& target);
  class Walk;
  std::vector<Step> nearestFirst(const std::vector<Step>& base) const;
  // An order's moves and colour changes as StepCosts weighs them (the cells passed over and
  // the runs left out): a first sift of the orders before the exact trials.
  int estimate(const std::vector<Step>& order) const;
  // The bytes of the move to where the cursor is to end, from where it is now.
  std::size_t endBytes() const;
  void paintSpots(const Spot* spots, int count, bool mayClear);
  // A clear of the whole screen (when the spots cover it) or of rows from a column to their end
  // may make the paint cheaper. When there is one to weigh, each is tried on a copy against the
  // paint as it is, the cheapest goes out as it was tried, and this says that the spots are
  // painted; otherwise it sends nothing and says no.
  bool paintAfterClear(const Spot* spots, int count, const PaintTarget& wanted, const std::vector<Spot>& todo);
  // Clears from each spot to the end of its row, in the spot's colour (so that the blanks it
  // makes keep the foreground they are given, even where any would do).
  void clearRowsFrom(const std::vector<Spot>& starts);
  // The background most of the blanks among the spots ask for, as an attribute to clear in.
  std::uint8_t commonBlank(const Spot* spots, int count) const;
  void bridge(int row, int column, const PaintTarget& target);

  ScreenModel& model_;
  TerminalMode mode_;
  const Encoder& encoder_;
  std::string out_;
  bool readingOrder_ = false;
  int endRow_ = 0, endColumn_ = 0;  // 0: not known
  const std::vector<int>* later_ = nullptr;  // while steps go out: how often each cell comes later
};

}  // namespace od::kit
