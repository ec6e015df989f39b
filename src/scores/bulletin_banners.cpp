// Banner art of the ANSI bulletins, in code page 437 line-drawing characters: a frame of two
// cells (the game's name, the bulletin's subject) on a blue ground, and a rule under it.
#include "scores/bulletin_banners.h"

namespace scores {
namespace {

constexpr const char* kCyan = "\033[0;36m";
constexpr const char* kBrightCyanOnBlue = "\033[0;1;36;44m";
constexpr const char* kCyanOnBlue = "\033[0;36;44m";

constexpr int kLeftCell = 22;
constexpr int kRightCell = 51;

std::string line(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

std::string centred(const std::string& text, int width) {
  const int left = (width - static_cast<int>(text.size())) / 2;
  return line(' ', left) + text + line(' ', width - left - static_cast<int>(text.size()));
}

// One inside row of the frame: the frame's bars drawn first with the cells skipped by cursor
// moves, then the cells filled in from a saved cursor position and the cursor put back.
std::string cellRow(int row, const char* colour, const std::string& left, const std::string& right) {
  const std::string r = std::to_string(row);
  return std::string(kCyan) + "\033[" + r + ";3H\xB3\033[" + std::to_string(kLeftCell) + "C\xB3\033[" +
         std::to_string(kRightCell) + "C\xB3" + "\033[s" + colour + "\033[" + r + ";4H" + centred(left, kLeftCell) +
         "\033[" + r + ";" + std::to_string(4 + kLeftCell + 1) + "H" + centred(right, kRightCell) + "\033[u";
}

std::string banner(const std::string& subject, const std::string& motto) {
  std::string art = "\033[40m\033[2J";
  art += std::string(kCyan) + "\033[1;3H\xD5" + line('\xCD', kLeftCell) + "\xD1" + line('\xCD', kRightCell) + "\xB8";
  art += cellRow(2, kBrightCyanOnBlue, "k e s t r o v a", subject);
  art += cellRow(3, kCyanOnBlue, "the patience league", motto);
  art += std::string(kCyan) + "\033[4;3H\xD4" + line('\xCD', kLeftCell) + "\xCF" + line('\xCD', kRightCell) + "\xBE";
  art += "\033[5;1H\033[0;1;36m\xC6" + line('\xCD', 77) + "\xB5";
  art += "\033[0m\n";
  return art;
}

}  // namespace

std::string playersBanner() {
  return banner("t o p   f i f t e e n   p l a y e r s", "the richest players of the tournament");
}

std::string bbsBanner() {
  return banner("t o p   f i f t e e n   b b s s", "the highest average wealth per bbs");
}

}  // namespace scores
