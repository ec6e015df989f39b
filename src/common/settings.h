// DoorSettings: what the sysop set in the door configuration file (and, for the daily limit and
// the tournament length, in the league file, which is read later and wins).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Longest text each setting keeps; a longer value in the file is cut to this length.
constexpr std::size_t kLeagueIdChars = 3;
constexpr std::size_t kAddressChars = 23;
constexpr std::size_t kDirectoryChars = 127;

struct DoorSettings {
  std::int16_t tournamentLength = 0;  // days; 0 = the tournament never ends by itself
  std::int16_t maxGamesPerDay = 0;    // starts allowed per day are this + 1; -1 = no limit
  std::string leagueId;               // at most 3 characters
  std::string thisBbsAddress;         // FidoNet address, at most 23 characters
  std::string netmailDir;             // at most 127 characters
  std::string inboundDir;             // at most 127 characters
  // A binkd-style outbound (BSO) folder: when set, packet copies are queued for the mailer in
  // flow files there instead of being attached to netmail. At most 127 characters.
  std::string bsoOutboundDir;
};

extern DoorSettings doorSettings;
