// PROVISIONAL: no screens until screen lookup lands; the screens work deletes this file.
#include "screens/screen_show.h"

namespace screens {
int showScreen(const char*) { return 0; }
int showFromLibrary(const char*, ScreenKind) { return 0; }
void unscrambleLine(char*) {}
}  // namespace screens
