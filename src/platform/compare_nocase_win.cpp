// _stricmp and _strnicmp.
#include "platform/compare_nocase.h"

#include <string.h>

namespace platform {

int compareNoCase(const char* a, const char* b) { return ::_stricmp(a, b); }
int compareNoCase(const char* a, const char* b, std::size_t n) { return ::_strnicmp(a, b, n); }

}  // namespace platform
