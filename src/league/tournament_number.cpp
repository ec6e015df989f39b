// TOURNEY.DAT: one line with the tournament's number.
#include "league/tournament_number.h"

#include <cctype>
#include <string>

#include "doorkit/od.h"
#include "platform/atomic_replace.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace league {
namespace {

std::string numberPath() { return platform::doorPath("TOURNEY.DAT"); }

}  // namespace

std::uint32_t currentTournament() {
  std::string text;
  if (!platform::readRegularFile(numberPath(), text)) return 0;
  std::uint64_t number = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    number = number * 10 + static_cast<unsigned>(c - '0');
    if (number > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<std::uint32_t>(number);
}

bool storeTournament(std::uint32_t number) {
  if (platform::replaceFileAtomically(numberPath(), std::to_string(number) + "\r\n")) return true;
  od::_od_printf("`bright red`ERROR WRITING %s\n\r", numberPath().c_str());
  od::od_log_write("ERROR Writing: TOURNEY.DAT file");
  return false;
}

}  // namespace league
