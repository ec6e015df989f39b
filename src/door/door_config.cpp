// The configuration-keyword callback and the settings it fills.
#include "door/door_config.h"

#include "common/config_text.h"
#include "common/league_config.h"
#include "common/settings.h"


namespace door {
namespace {

void setYesNo(std::int16_t& flag, const std::string& value) {
  if (config::equalsNoCase(value, "Yes")) flag = 1;
  else if (config::equalsNoCase(value, "No")) flag = 0;
}

}  // namespace

void doorConfigKeyword(const std::string& keyword, const std::string& value) {
  using config::equalsNoCase;
  LeagueInfo& league = league::leagueInfo;
  if (equalsNoCase(keyword, "LENGTH")) doorSettings.tournamentLength = config::numberOrZero(value);
  else if (equalsNoCase(keyword, "LEAGUE")) doorSettings.leagueId = config::cutTo(value, kLeagueIdChars);
  else if (equalsNoCase(keyword, "ThisBBSAddress")) doorSettings.thisBbsAddress = config::cutTo(value, kAddressChars);
  else if (equalsNoCase(keyword, "NETMAILDIR")) doorSettings.netmailDir = config::cutTo(value, kDirectoryChars);
  else if (equalsNoCase(keyword, "INBOUNDDIR")) doorSettings.inboundDir = config::cutTo(value, kDirectoryChars);
  else if (equalsNoCase(keyword, "BSOOutbound")) doorSettings.bsoOutboundDir = config::cutTo(value, kDirectoryChars);
  else if (equalsNoCase(keyword, "CRASH")) setYesNo(league.crash, value);
  else if (equalsNoCase(keyword, "Hold")) setYesNo(league.hold, value);
  else if (equalsNoCase(keyword, "EraseOnSend")) setYesNo(league.killSent, value);

  // Tested apart from the chain above: the daily limit is known under two spellings.
  if (equalsNoCase(keyword, "MAX_GAMES") || equalsNoCase(keyword, "MaxGames"))
    doorSettings.maxGamesPerDay = config::numberOrZero(value);
}

}  // namespace door
