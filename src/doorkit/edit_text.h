// The full-screen editor's text, apart from any screen: paragraphs (the text between two line
// breaks, where the caller pressed Enter), laid out into rows of the editing area's width with
// words wrapped, the cursor, and the edits the keys make. Everything here is pure, so the rules
// of wrapping, joining and the size bound are tested without a terminal.
//
// The text is kept within a capacity: the bytes it takes when saved, with CR LF between
// paragraphs and, when it is saved with row breaks, at the end of every wrapped row too. An edit
// that would pass it is refused whole and the text stays as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace od::kit {

// One row of the laid-out text: characters [start, end) of a paragraph.
struct TextRow {
  int paragraph = 0;
  int start = 0;
  int end = 0;
  bool last = true;  // the paragraph's last row: the cursor may stand after its end
};

// A paragraph as rows of at most width characters (width >= 2). A row that is not the last
// breaks after its last space, the space staying on it; a word longer than a row is cut. The
// last row is shorter than width, so the cursor after its end stays inside the area. An empty
// paragraph is one empty row.
std::vector<TextRow> layoutParagraph(std::string_view text, int width, int paragraph);

// The first row to show in a view of `height` rows so that the cursor's row is in it. When the
// cursor leaves the view it jumps by half a view (or as far as the cursor went), which redraws
// the area half as often as scrolling row by row.
int firstShownRow(int cursorRow, int first, int height);

class EditText {
 public:
  // width: the area's columns; capacity: the bytes the text may take (the buffer less its NUL);
  // rowBreaks: the text is saved with row breaks, so they count against the capacity.
  EditText(int width, std::size_t capacity, bool rowBreaks = false);

  // Takes the text: paragraphs split at CR LF, and at a lone CR or a lone LF as well (a reader
  // shows each as a line end); the cursor at the start. Each break is kept as it came.
  void load(std::string_view text);
  // The text with its breaks between paragraphs (CR LF for those made with Enter, a loaded one
  // as it was); with rowBreaks also CR LF at the end of every wrapped row, so that the lines read
  // as they were shown, unless the text would then pass the capacity.
  std::string save(bool rowBreaks) const;
  // The bytes the text takes with its breaks between paragraphs only.
  std::size_t size() const;

  // Edits. The insertions return false when refused for want of room; the others when there
  // was nothing to do (Backspace at the start, Delete at the end).
  bool type(unsigned char ch);  // inserts, or in overwrite mode replaces the character there
  bool tab();                   // inserts spaces up to the next column that is a multiple of 8
  bool newLine();               // splits the paragraph at the cursor
  bool backspace();             // at a paragraph's start it joins the paragraph to the one above
  bool deleteForward();         // at a paragraph's end it joins the next one to it
  void toggleInsert() { insert_ = !insert_; }
  bool inserting() const { return insert_; }

  // Cursor moves. Up and down keep the column the cursor had before the first of them.
  void left();
  void right();
  void up(int rows = 1);
  void down(int rows = 1);
  void home();  // start of the row
  void end();   // end of the row (on a wrapped row's last character, its space)

  const std::vector<std::string>& paragraphs() const { return paragraphs_; }
  std::vector<TextRow> rows() const;
  // The cursor's row among rows and its column in that row, from 0.
  struct Place {
    int row = 0;
    int column = 0;
  };
  Place place(const std::vector<TextRow>& rows) const;
  Place place() const { return place(rows()); }

 private:
  bool put(std::string_view chars, bool overwrite);
  // The bytes save() makes of the text (with row breaks when they count), against the capacity.
  bool withinCapacity() const;
  // Makes an edit that grows the text; undone and false when the text would then pass the capacity.
  template <typename Edit>
  bool grow(Edit edit);
  void moveVertically(int rows);
  std::string& current() { return paragraphs_[static_cast<std::size_t>(para_)]; }

  int width_;
  std::size_t capacity_;
  bool rowBreaks_;
  std::vector<std::string> paragraphs_{std::string()};
  std::vector<std::string> breaks_;  // breaks_[i] ends paragraphs_[i]; one fewer than paragraphs
  int para_ = 0;    // the cursor: paragraph and offset in it
  int offset_ = 0;
  int goal_ = -1;   // the column up and down aim for; -1 until one of them is pressed
  bool insert_ = true;
};

}  // namespace od::kit
