// Exchange file names and error reports.
#include "league/exchange_files.h"

#include <cstdio>

#include "common/identity.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "platform/paths.h"

namespace league {

std::string exchangeFile(const char* folder, const std::string& suffix) {
  return platform::doorPath(std::string(folder) + "\\" + identity::kBaseName + suffix);
}

std::string packetLeagueName() {
  char name[64];
  std::snprintf(name, sizeof name, "%-.20s League %-.3s", identity::kBaseName, doorSettings.leagueId.c_str());
  return name;
}

std::string fromBbsPath() { return platform::doorPath("FROMBBS.DAT"); }

void reportError(const std::string& shown, const std::string& logged) {
  od::_od_printf("%s", shown.c_str());
  od::od_log_write(logged.c_str());
}

}  // namespace league
