// Small text helpers shared by the two configuration readers (the door file and the league
// file): numbers from the leading digits of a value, case-insensitive keyword tests, and cutting
// a text value to its field limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// The number at the start of text: leading white space, an optional sign, then decimal digits
// up to the first other character. Nothing when no digit follows. A value beyond the 16-bit
// range is clamped to -32768 or 32767 rather than wrapped, so a slip of the sysop's finger
// gives an extreme setting instead of an arbitrary one.
std::optional<std::int16_t> leadingNumber(std::string_view text);
// leadingNumber, or 0 when the text does not start with a number.
std::int16_t numberOrZero(std::string_view text);

bool equalsNoCase(std::string_view a, std::string_view b);
// At most limit characters of text.
std::string cutTo(std::string_view text, std::size_t limit);

}  // namespace config
