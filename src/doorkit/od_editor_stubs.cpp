// PLACEHOLDER until the pop-up menu and the full-screen editor land: the menu offers nothing and
// the editor ends at once, leaving the text as it was. Delete this file with their arrival.
#include "doorkit/od.h"

namespace od {

int od_popup_menu(const char*, const char*, int, int, int, unsigned) { return 0; }

void od_multiline_edit(char*, std::size_t, EditArea, int, EditMenuCallback) {}

}  // namespace od
