// Reading a FidoNet address in its three text forms.
#include "common/fido_address.h"

#include <cctype>

namespace league {
namespace {

// Reads the text the way a scanf format of numbers and separators does.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // %u: white space, an optional sign, at least one digit; the value wraps into 16 bits.
  bool number(std::uint16_t& out) {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    bool negative = false;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) negative = text_[at_++] == '-';
    if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return false;
    std::uint32_t value = 0;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
      value = (value * 10 + static_cast<std::uint32_t>(text_[at_++] - '0')) & 0xFFFFu;
    out = static_cast<std::uint16_t>(negative ? (0x10000u - value) & 0xFFFFu : value);
    return true;
  }
  bool literal(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

FidoAddress parseAddress(std::string_view text) {
  {
    FidoAddress a;
    Scanner s(text);
    if (s.number(a.zone) && s.literal(':') && s.number(a.net) && s.literal('/') && s.number(a.node)) {
      if (s.literal('.') && s.number(a.point)) return a;
      a.point = 0;
      return a;
    }
  }
  FidoAddress a;
  Scanner s(text);
  if (s.number(a.net) && s.literal('/')) s.number(a.node);
  return a;
}

}  // namespace league
