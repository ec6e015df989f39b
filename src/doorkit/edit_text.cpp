// The editor's text model: layout with word wrap, the cursor, and the edits.
#include "doorkit/edit_text.h"

#include <algorithm>

namespace od::kit {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kTabStop = 8;

// The last column the cursor may take on a row: after the end of a paragraph's last row, on
// the last character of any other (the place after it is the next row's start).
int lastColumn(const TextRow& row) { return row.end - row.start - (row.last ? 0 : 1); }

}  // namespace

std::vector<TextRow> layoutParagraph(std::string_view text, int width, int paragraph) {
  std::vector<TextRow> rows;
  const int length = static_cast<int>(text.size());
  int start = 0;
  // What is left fills the whole width: as a last row it would leave no room for the cursor.
  while (length - start >= width) {
    int cut = -1;
    for (int i = start + width - 1; i >= start; --i)
      if (text[static_cast<std::size_t>(i)] == ' ' && i + 1 < length) {
        cut = i + 1;
        break;
      }
    if (cut < 0) cut = start + std::min(width, length - start - 1);  // one word longer than a row
    rows.push_back(TextRow{paragraph, start, cut, false});
    start = cut;
  }
  rows.push_back(TextRow{paragraph, start, length, true});
  return rows;
}

int firstShownRow(int cursorRow, int first, int height) {
  const int jump = std::max(1, height / 2);
  if (cursorRow < first) return std::max(0, std::min(first - jump, cursorRow));
  if (cursorRow >= first + height) return std::max(first + jump, cursorRow - height + 1);
  return first;
}

EditText::EditText(int width, std::size_t capacity, bool rowBreaks)
    : width_(std::max(width, 2)), capacity_(capacity), rowBreaks_(rowBreaks) {}

void EditText::load(std::string_view text) {
  paragraphs_.clear();
  breaks_.clear();
  for (;;) {
    const std::size_t at = text.find_first_of("\r\n");
    paragraphs_.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    const std::size_t length = text.compare(at, kLineBreak.size(), kLineBreak) == 0 ? kLineBreak.size() : 1;
    breaks_.emplace_back(text.substr(at, length));
    text.remove_prefix(at + length);
  }
  para_ = offset_ = 0;
  goal_ = -1;
}

bool EditText::withinCapacity() const {
  std::size_t bytes = size();
  if (rowBreaks_) bytes += kLineBreak.size() * (rows().size() - paragraphs_.size());
  return bytes <= capacity_;
}

template <typename Edit>
bool EditText::grow(Edit edit) {
  const std::vector<std::string> paragraphs = paragraphs_, breaks = breaks_;
  const int para = para_, offset = offset_, goal = goal_;
  edit();
  if (withinCapacity()) return true;
  paragraphs_ = paragraphs;
  breaks_ = breaks;
  para_ = para;
  offset_ = offset;
  goal_ = goal;
  return false;
}

std::size_t EditText::size() const {
  std::size_t bytes = 0;
  for (const std::string& p : paragraphs_) bytes += p.size();
  for (const std::string& b : breaks_) bytes += b.size();
  return bytes;
}

std::string EditText::save(bool rowBreaks) const {
  std::string out;
  if (rowBreaks) {
    const std::vector<TextRow> all = rows();
    for (const TextRow& row : all) {
      // A paragraph's first row follows the paragraph's own break, any other row a row break.
      if (row.start == 0 && row.paragraph > 0) out += breaks_[static_cast<std::size_t>(row.paragraph) - 1];
      else if (&row != &all.front()) out += kLineBreak;
      out.append(paragraphs_[static_cast<std::size_t>(row.paragraph)], static_cast<std::size_t>(row.start),
                 static_cast<std::size_t>(row.end - row.start));
    }
    if (out.size() <= capacity_) return out;
    out.clear();  // the breaks of the wrapped rows do not fit: only the caller's own
  }
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    if (i > 0) out += breaks_[i - 1];
    out += paragraphs_[i];
  }
  return out;
}

std::vector<TextRow> EditText::rows() const {
  std::vector<TextRow> all;
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    std::vector<TextRow> rows = layoutParagraph(paragraphs_[i], width_, static_cast<int>(i));
    all.insert(all.end(), rows.begin(), rows.end());
  }
  return all;
}

EditText::Place EditText::place(const std::vector<TextRow>& rows) const {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TextRow& row = rows[i];
    if (row.paragraph == para_ && (offset_ < row.end || row.last))
      return Place{static_cast<int>(i), offset_ - row.start};
  }
  return Place{};
}

bool EditText::put(std::string_view chars, bool overwrite) {
  std::string& text = current();
  const auto at = static_cast<std::size_t>(offset_);
  // Overwriting replaces what is there and only grows the text past the paragraph's end.
  const std::size_t replaced = overwrite ? std::min(chars.size(), text.size() - at) : 0;
  return grow([&] {
    text.replace(at, replaced, chars);
    offset_ += static_cast<int>(chars.size());
    goal_ = -1;
  });
}

bool EditText::type(unsigned char ch) {
  const char c = static_cast<char>(ch);
  return put(std::string_view(&c, 1), !insert_);
}

bool EditText::tab() {
  const int column = place().column;
  return put(std::string(static_cast<std::size_t>(kTabStop - column % kTabStop), ' '), false);
}

bool EditText::newLine() {
  return grow([&] {
    std::string rest = current().substr(static_cast<std::size_t>(offset_));
    current().resize(static_cast<std::size_t>(offset_));
    paragraphs_.insert(paragraphs_.begin() + para_ + 1, std::move(rest));
    breaks_.insert(breaks_.begin() + para_, std::string(kLineBreak));
    ++para_;
    offset_ = 0;
    goal_ = -1;
  });
}

bool EditText::backspace() {
  goal_ = -1;
  if (offset_ > 0) {
    current().erase(static_cast<std::size_t>(--offset_), 1);
    return true;
  }
  if (para_ == 0) return false;
  std::string joined = std::move(current());
  paragraphs_.erase(paragraphs_.begin() + para_);
  breaks_.erase(breaks_.begin() + para_ - 1);
  --para_;
  offset_ = static_cast<int>(current().size());
  current() += joined;
  return true;
}

bool EditText::deleteForward() {
  goal_ = -1;
  if (offset_ < static_cast<int>(current().size())) {
    current().erase(static_cast<std::size_t>(offset_), 1);
    return true;
  }
  if (para_ + 1 >= static_cast<int>(paragraphs_.size())) return false;
  current() += paragraphs_[static_cast<std::size_t>(para_) + 1];
  paragraphs_.erase(paragraphs_.begin() + para_ + 1);
  breaks_.erase(breaks_.begin() + para_);
  return true;
}

void EditText::left() {
  goal_ = -1;
  if (offset_ > 0) {
    --offset_;
  } else if (para_ > 0) {
    --para_;
    offset_ = static_cast<int>(current().size());
  }
}

void EditText::right() {
  goal_ = -1;
  if (offset_ < static_cast<int>(current().size())) {
    ++offset_;
  } else if (para_ + 1 < static_cast<int>(paragraphs_.size())) {
    ++para_;
    offset_ = 0;
  }
}

void EditText::moveVertically(int by) {
  const std::vector<TextRow> all = rows();
  const Place now = place(all);
  if (goal_ < 0) goal_ = now.column;
  const int target = std::clamp(now.row + by, 0, static_cast<int>(all.size()) - 1);
  const TextRow& row = all[static_cast<std::size_t>(target)];
  para_ = row.paragraph;
  offset_ = row.start + std::min(goal_, lastColumn(row));
}

void EditText::up(int rows) { moveVertically(-rows); }
void EditText::down(int rows) { moveVertically(rows); }

void EditText::home() {
  const std::vector<TextRow> all = rows();
  offset_ = all[static_cast<std::size_t>(place(all).row)].start;
  goal_ = -1;
}

void EditText::end() {
  const std::vector<TextRow> all = rows();
  const TextRow& row = all[static_cast<std::size_t>(place(all).row)];
  offset_ = row.start + lastColumn(row);
  goal_ = -1;
}

}  // namespace od::kit
