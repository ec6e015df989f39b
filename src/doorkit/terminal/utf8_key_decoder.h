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
#pragma once

#include <vector>

namespace od::kit {

class Utf8KeyDecoder {
 public:
  // Appends what this byte completes: nothing, a byte 0..255, or KeyOutsideCodePage.
  void feed(unsigned char byte, std::vector<int>& keys);
  // True while a character's continuation bytes are awaited.
  bool pending() const { return needed_ > 0; }
  void reset();

 private:
  char32_t code_ = 0;
  int needed_ = 0;           // continuation bytes still to come
  unsigned char low_ = 0x80; // the range the next continuation byte must lie in
  unsigned char high_ = 0xBF;
};

}  // namespace od::kit
