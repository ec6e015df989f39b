// The banners that open the ANSI bulletins: a framed title on rows 1 to 5 of a cleared black
// screen, the attributes reset at the end, so the bulletin's own text starts on row 6.
#pragma once

#include <string>

namespace scores {

// Bytes of the banner, with '\n' for each line end (the bulletin writer turns them into CR LF).
std::string playersBanner();
std::string bbsBanner();

}  // namespace scores
