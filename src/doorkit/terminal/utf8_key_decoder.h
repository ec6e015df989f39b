// Turns the bytes a UTF-8 terminal sends for typed characters into the code-page-437 bytes the
// door works with: "é" arrives as C3 A9 and leaves as 0x82, the byte the player files, the
// message files and the other nodes and BBSs hold.
//
// A character that code page 437 has no byte for (and one whose byte would be a control key,
// such as U+2665 for Ctrl-C) comes out as KeyOutsideCodePage, a key that no prompt takes. A
// broken sequence (a lead byte without its continuation bytes, a stray continuation byte, an
// overlong form, a surrogate, a byte that UTF-8 never uses) types nothing; the byte that broke
// a sequence off starts afresh. The decoder is fed one byte at a time and keeps its state
// between calls, so a character cut between two reads decodes the same.
//
// A letter followed by a combining accent (e and U+0301, as a decomposed paste sends "é") is the
// precomposed letter when code page 437 has it, so both forms type the same byte. For that a
// letter is held back until the next character shows whether an accent follows; the reader lets
// it go (flush) as soon as nothing more has arrived, so typing by hand is never held up.
#pragma once

#include <vector>

namespace od::kit {

class Utf8KeyDecoder {
 public:
  // Appends what this byte completes: nothing, a byte 0..255, or KeyOutsideCodePage.
  void feed(unsigned char byte, std::vector<int>& keys);
  // True while a character's continuation bytes are awaited.
  bool pending() const { return needed_ > 0; }
  // True while a letter is held back for an accent that may follow.
  bool holding() const { return held_ >= 0; }
  // Appends the letter held back, if any.
  void flush(std::vector<int>& keys);
  void reset();

 private:
  void restart();  // forgets a character begun, not the letter held back
  void character(char32_t code, std::vector<int>& keys);

  int held_ = -1;
  char32_t code_ = 0;
  int needed_ = 0;           // continuation bytes still to come
  unsigned char low_ = 0x80; // the range the next continuation byte must lie in
  unsigned char high_ = 0xBF;
};

}  // namespace od::kit
