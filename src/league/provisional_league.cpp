// PROVISIONAL: no league until the league configuration lands; the configuration work deletes
// this file.
#include "door/settings.h"
#include "doorkit/od.h"
#include "league/league_config.h"

DoorSettings doorSettings;

namespace league {
LeagueInfo leagueInfo;
std::int16_t ownNumber = 0;
std::string ownHostList;
bool useWagonWheel = false;
bool checkForDupes = true;

int readLeagueConfig() { return 6; }
bool readKeywordFile(const std::string&, const std::vector<std::string>&,
                     const std::function<void(int, const std::string&)>&) {
  return false;
}
std::string leagueBbsName(int number) {
  if (number == ownNumber) return od::od_control.systemName;
  return "BBS " + std::to_string(number) + " (Unknown)";
}
}  // namespace league
