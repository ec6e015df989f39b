// The console's character set on Windows.
//
// The sysop's console shows code page 437 itself (raw mode selects it), so local output is
// never converted to UTF-8 there.
#include "platform/locale.h"

namespace platform {

bool localeIsUtf8() { return false; }

}  // namespace platform
