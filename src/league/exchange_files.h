// Names of the league's exchange files in the door directory, shared by the outbound and the
// inbound side, and the few helpers both use to report failures.
#pragma once

#include <string>

namespace league {

// "<folder>\ZAB_KS<suffix>" in the door directory, e.g. exchangeFile("OUT", "_P.DAT").
std::string exchangeFile(const char* folder, const std::string& suffix);
// "%-.20s League %-.3s" with the base name and the league ID.
std::string packetLeagueName();
// The text file FROMBBS.DAT in the door directory.
std::string fromBbsPath();

// The whole file, read under a shared open (others may read, nobody writes meanwhile). False
// when it cannot be opened.
bool readSharedFile(const std::string& path, std::string& bytes);

// Shows a bright red error line and writes its log line.
void reportError(const std::string& shown, const std::string& logged);

}  // namespace league
