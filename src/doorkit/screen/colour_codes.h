// The back-quoted colour names of the kit's formatted output ("`bright white on blue`"), turned
// into the PC text attribute byte. This is the one place those names are understood.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace od::kit {

// The attribute "``" stands for: grey on black.
constexpr std::uint8_t kDefaultAttribute = 0x07;

// The attribute a colour name means, or nothing when the name holds no word we know.
//
// Words are separated by blanks and compared without regard to case. Colour words: black, blue,
// green, cyan, red, magenta, brown, yellow (bright brown), white and grey/gray (7). The first
// colour is the foreground; a colour after "on" is the background. "bright" and "dark" set or
// clear the bright bit of the foreground, "flashing" or "blink" sets the blink bit, wherever
// they stand. Words we do not know are passed over, so a misspelt modifier still leaves the
// colour ("brigth cyan" is cyan). A foreground left unnamed is grey, a background black. The
// background has no bright bit: "white on yellow" is white on brown.
std::optional<std::uint8_t> parseColourName(std::string_view name);

}  // namespace od::kit
