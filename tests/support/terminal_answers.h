// What a caller's terminal answers when the door asks where its cursor is (ESC[6n): as a
// code-page-437 terminal (one column for every byte it draws), as a UTF-8 terminal (one column
// for every character), or not at all. It follows the cursor through absolute positioning, CR,
// BS, line feeds and glyphs, which is all a door does between placing the cursor and asking.
#pragma once

#include <string>
#include <string_view>

enum class AnsweringTerminal { Cp437, Utf8, Silent };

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
};
