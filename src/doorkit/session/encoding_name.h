// The names of the caller's encodings, as the -E option and the configuration keyword Encoding
// give them.
#pragma once

#include <string_view>

#include "doorkit/session/control.h"

namespace od::kit {

// "Auto", "CP437" or "UTF8" ("UTF-8" too), in any case; false for anything else, which leaves
// encoding as it was.
bool parseEncodingName(std::string_view name, Encoding& encoding);

// The names taken, as a refusal lists them.
constexpr const char* kEncodingNames = "Auto, CP437 or UTF8";

}  // namespace od::kit
