// Exchange file names and error reports.
#include "league/exchange_files.h"

#include <cstdio>

#include "common/identity.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "common/share_open.h"
#include "platform/descriptor_io.h"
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

bool readSharedFile(const std::string& path, std::string& bytes) {
  std::FILE* file = common::nfopen(path, common::Share::DenyWrite);
  if (!file) return false;
  const long size = platform::streamFileSize(file);
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  return true;
}

void reportError(const std::string& shown, const std::string& logged) {
  od::_od_printf("%s", shown.c_str());
  od::od_log_write(logged.c_str());
}

}  // namespace league
