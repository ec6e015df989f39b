// The parser of colour names: words in, PC attribute byte out.
#include "doorkit/screen/colour_codes.h"

#include <cctype>
#include <string>

namespace od::kit {
namespace {

constexpr std::uint8_t kBrightBit = 0x08;
constexpr std::uint8_t kBlinkBit = 0x80;

struct ColourWord {
  const char* word;
  int colour;   // PC colour number 0..7
  bool bright;  // the word itself means the bright form (yellow)
};

constexpr ColourWord kColourWords[] = {
    {"black", 0, false}, {"blue", 1, false},    {"green", 2, false}, {"cyan", 3, false},
    {"red", 4, false},   {"magenta", 5, false}, {"brown", 6, false}, {"yellow", 6, true},
    {"white", 7, false}, {"grey", 7, false},    {"gray", 7, false},
};

std::string lowerWord(std::string_view word) {
  std::string lower;
  for (char c : word) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower;
}

}  // namespace

std::optional<std::uint8_t> parseColourName(std::string_view name) {
  int foreground = -1;
  int background = -1;
  bool foregroundBright = false;
  bool onSeen = false;
  std::optional<bool> brightWord;  // "bright" or "dark", the last one wins
  bool blink = false;
  bool anyKnown = false;
  bool blank = true;

  std::size_t pos = 0;
  while (pos < name.size()) {
    while (pos < name.size() && std::isspace(static_cast<unsigned char>(name[pos]))) ++pos;
    std::size_t end = pos;
    while (end < name.size() && !std::isspace(static_cast<unsigned char>(name[end]))) ++end;
    if (end == pos) break;
    blank = false;
    const std::string word = lowerWord(name.substr(pos, end - pos));
    pos = end;

    if (word == "on") {
      onSeen = true;
      anyKnown = true;
    } else if (word == "bright") {
      brightWord = true;
      anyKnown = true;
    } else if (word == "dark") {
      brightWord = false;
      anyKnown = true;
    } else if (word == "flashing" || word == "blink" || word == "blinking") {
      blink = true;
      anyKnown = true;
    } else {
      for (const ColourWord& colour : kColourWords) {
        if (word != colour.word) continue;
        anyKnown = true;
        if (onSeen) {
          background = colour.colour;
        } else {
          foreground = colour.colour;
          foregroundBright = colour.bright;
        }
        break;
      }
    }
  }

  // "``" is the default colour; a name of only blanks counts as that too.
  if (blank) return kDefaultAttribute;
  if (!anyKnown) return std::nullopt;

  std::uint8_t attr = static_cast<std::uint8_t>(foreground < 0 ? 7 : foreground);
  if (brightWord.value_or(foregroundBright)) attr |= kBrightBit;
  attr |= static_cast<std::uint8_t>((background < 0 ? 0 : background) << 4);
  if (blink) attr |= kBlinkBit;
  return attr;
}

}  // namespace od::kit
