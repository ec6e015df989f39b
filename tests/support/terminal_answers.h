// What a caller's terminal answers when the door asks where its cursor is (ESC[6n): as a
// code-page-437 terminal (one column for every byte it draws), as a UTF-8 terminal (one column
// for every character), as a UTF-8 terminal set for East Asian text (two columns for each
// character of ambiguous width, one for every other), or not at all. It follows the cursor through absolute positioning, CR,
// BS, line feeds and glyphs, which is all a door does between placing the cursor and asking.
#pragma once

#include <string>
#include <string_view>

enum class AnsweringTerminal { Cp437, Utf8, Silent, Utf8WideAmbiguous };

// Whether a terminal set for East Asian text draws the character two columns wide: those Unicode
// gives an ambiguous width, as far as the glyphs of code page 437 go.
bool drawnWideInEastAsianText(char32_t character);

class TerminalAnswers {
 public:
  explicit TerminalAnswers(AnsweringTerminal kind) : kind_(kind) {}
  // Takes the door's next bytes (sequences may be split between calls); returns the answers to
  // the questions among them, ESC[row;columnR each.
  std::string feed(std::string_view bytes);
  AnsweringTerminal kind() const { return kind_; }

 private:
  void csi(char final);
  int number(std::size_t index, int missing) const;

  AnsweringTerminal kind_;
  enum { Text, Escape, Csi } state_ = Text;
  std::string params_;
  int row_ = 1, column_ = 1;
  char32_t character_ = 0;  // the UTF-8 character being read
  int continuations_ = 0;   // and how many of its bytes are still to come
};
