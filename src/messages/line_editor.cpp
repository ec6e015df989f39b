// The line editor. The body buffer serves as slots of W bytes, one per line (slot k at k x W);
// each line is typed word by word, and a word that would bring the line within five characters
// of W moves to the next line whole. At the end the slots are joined into one string.
#include "messages/line_editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "doorkit/od.h"
#include "messages/message_body.h"

namespace messages {
namespace {

constexpr int kCtrlC = 3;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kCtrlK = 11;
constexpr int kEnter = 13;
constexpr int kCtrlZ = 26;
constexpr int kEscape = 27;
constexpr int kDelete = 127;
constexpr int kMargin = 5;  // a line keeps at most W - 6 characters

bool endsWord(int key) { return key == ' ' || key == ',' || key == ';'; }

class LineEditor {
 public:
  LineEditor(int width, int maxLines)
      : width_(width < 2 || width > 80 ? 80 : width),
        maxLines_(std::clamp(maxLines, 0, static_cast<int>(kMessageBodySize) / width_)) {}

  int run() {
    clearMessageBody();
    while (editing_ && line_ < maxLines_) {
      if (line_ != shownLine_) showLine();
      const int key = typeWord();
      if (key == kCtrlC) {
        clearMessageBody();
        return 0;
      }
      endWord();
      if (key == kEnter) {
        std::memcpy(slot(line_) + fixed_, "\r\n", 2);
        ++line_;
        fixed_ = 0;
      }
    }
    if (line_ < maxLines_ && slot(line_)[0] == '\0') std::memcpy(slot(line_), "\r\n", 2);
    return join();
  }

 private:
  char* slot(int k) { return messageBody() + static_cast<std::size_t>(k) * static_cast<std::size_t>(width_); }
  bool fits() const { return fixed_ + static_cast<int>(word_.size()) + kMargin < width_; }

  void showLine() {
    od::_od_printf("\r\n");
    od::_od_printf("%2u: ", static_cast<unsigned>(line_ + 1));
    const char* text = slot(line_);
    for (int i = 0; i < width_ && text[i]; ++i) {
      if (static_cast<unsigned char>(text[i]) >= 32) od::od_putch(text[i]);
    }
    shownLine_ = line_;
  }

  // The next key: a pending repeat (from Tab or Delete) gives the key it stands for again.
  int nextKey() {
    if (repeat_ > 0) {
      --repeat_;
      return repeated_;
    }
    return od::od_get_key(true);
  }

  void startRepeat(int key, int count) {
    repeated_ = key;
    repeat_ = count - 1;
  }

  // Reads keys into the word until one ends it or the line is full; returns the key that ended
  // it (0 when the line filled up).
  int typeWord() {
    word_.clear();
    while (fits()) {
      int key = nextKey();
      if (key == kCtrlZ || key == kCtrlK || key == kEscape) {
        editing_ = false;
        return key;
      }
      if (key == kCtrlC || key == kEnter) return key;
      if (key == kTab) {
        startRepeat(' ', 8 - (fixed_ + static_cast<int>(word_.size())) % 8);
        key = ' ';
      } else if (key == kDelete) {
        const int length = fixed_ + static_cast<int>(word_.size());
        if (length == 0) continue;
        startRepeat(kBackspace, length);
        key = kBackspace;
      }
      if (key == kBackspace) {
        eraseOne();
        continue;
      }
      if (key < 32 || key > 255) continue;
      od::od_putch(static_cast<char>(key));
      word_.push_back(static_cast<char>(key));
      if (endsWord(key)) return key;
    }
    return 0;
  }

  void eraseOne() {
    if (!word_.empty()) word_.pop_back();
    else if (fixed_ > 0) --fixed_;
    else return;
    od::_od_printf("\b \b");
  }

  void endWord() {
    char* text = slot(line_);
    std::memset(text + fixed_, 0, static_cast<std::size_t>(width_ - fixed_));
    if (fits()) {
      std::memcpy(text + fixed_, word_.data(), word_.size());
      fixed_ += static_cast<int>(word_.size());
      return;
    }
    // The word goes to the next line: it disappears here and shows there.
    od::od_repeat('\b', static_cast<int>(word_.size()));
    od::od_repeat(' ', static_cast<int>(word_.size()));
    if (fixed_ == 0) text[0] = ' ';
    ++line_;
    fixed_ = 0;
    if (line_ < maxLines_) {
      std::memcpy(slot(line_), word_.data(), word_.size());
      fixed_ = static_cast<int>(word_.size());
    }
  }

  // The used slots run together from the start of the buffer; returns how many were used.
  int join() {
    int used = 0;
    while (used < maxLines_ && slot(used)[0] != '\0') ++used;
    std::string text;
    for (int k = 0; k < used; ++k) text.append(slot(k), strnlen(slot(k), static_cast<std::size_t>(width_)));
    clearMessageBody();
    std::memcpy(messageBody(), text.data(), std::min(text.size(), kMessageBodySize - 1));
    return used;
  }

  const int width_;
  const int maxLines_;
  int line_ = 0;
  int fixed_ = 0;
  int shownLine_ = -1;
  bool editing_ = true;
  std::string word_;
  int repeat_ = 0;
  int repeated_ = 0;
};

}  // namespace

int lineEditor(int width, int maxLines) { return LineEditor(width, maxLines).run(); }

}  // namespace messages
