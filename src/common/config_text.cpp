// Number, case and length rules for configuration values.
#include "common/config_text.h"

#include <cctype>

namespace config {
namespace {
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<std::int16_t> leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
  // Accumulate with a ceiling just past the range so that long digit runs cannot overflow.
  long value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 32768) value = 32768;
  }
  if (negative) value = -value;
  if (value > 32767) value = 32767;
  if (value < -32768) value = -32768;
  return static_cast<std::int16_t>(value);
}

std::int16_t numberOrZero(std::string_view text) { return leadingNumber(text).value_or(0); }

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string cutTo(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, limit));
}

}  // namespace config
