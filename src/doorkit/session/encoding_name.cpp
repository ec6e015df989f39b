// Reading an encoding's name.
#include "doorkit/session/encoding_name.h"

#include <string>

#include "platform/compare_nocase.h"

namespace od::kit {

bool parseEncodingName(std::string_view name, Encoding& encoding) {
  const std::string text(name);
  const auto is = [&](const char* word) { return platform::compareNoCase(text.c_str(), word) == 0; };
  if (is("Auto")) encoding = Encoding::Auto;
  else if (is("CP437")) encoding = Encoding::Cp437;
  else if (is("UTF8") || is("UTF-8")) encoding = Encoding::Utf8;
  else return false;
  return true;
}

}  // namespace od::kit
