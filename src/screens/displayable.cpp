// Control bytes and colour codes out of names before they reach a terminal.
#include "screens/displayable.h"

#include <cstring>

namespace screens {

std::string displayable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
    // A back-quote would let a name from another BBS switch other callers' colours.
    else if (c == '`') c = '\'';
  }
  return shown;
}

std::string displayable(const char* field, std::size_t fieldSize) {
  return displayable(std::string_view(field, strnlen(field, fieldSize)));
}

}  // namespace screens
