// Comparing names without regard to case, as the C library of the system offers it.
//
// Rule: only ASCII letters fold (the program never sets a locale), and the result orders like
// strcmp on the folded strings, so "less than" comparisons keep their meaning.
#pragma once

#include <cstddef>

namespace platform {

int compareNoCase(const char* a, const char* b);
// At most the first n characters of each.
int compareNoCase(const char* a, const char* b, std::size_t n);

}  // namespace platform
