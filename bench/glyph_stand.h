// Stand-in characters for the peers the session bench sets beside the door: a printable ASCII
// character for each distinct CP437 byte, given out as they come, so that a peer that knows no
// code page 437 sees one byte a glyph and the same sameness of cells as the door does. Past 94
// distinct glyphs two bytes share one; that only makes cells look alike to the peer, so its
// count can only come out lower.
#pragma once

#include <cstddef>
#include <map>

class GlyphStand {
 public:
  char operator()(unsigned char ch) {
    if (ch == ' ' || ch == 0 || ch == 0xFF) return ' ';
    auto [it, added] = stand_.try_emplace(ch, '\0');
    if (added) it->second = static_cast<char>('!' + (stand_.size() - 1) % 94);
    return it->second;
  }
  std::size_t shared() const { return stand_.size() > 94 ? stand_.size() - 94 : 0; }

 private:
  std::map<unsigned char, char> stand_;
};
