// strcasecmp and strncasecmp.
#include "platform/compare_nocase.h"

#include <strings.h>

namespace platform {

int compareNoCase(const char* a, const char* b) { return ::strcasecmp(a, b); }
int compareNoCase(const char* a, const char* b, std::size_t n) { return ::strncasecmp(a, b, n); }

}  // namespace platform
