// The door configuration file from the fuzzer's bytes: the kit's line splitting, its own
// keywords and the program's keyword callback. What must hold: every line has a keyword without
// blanks that is no comment, values are trimmed, one line, within the line limit; every setting
// stays within its field and range; LF-only lines read as CR LF lines do; reading the file from
// disk gives the same settings as the text and never changes the file.
#include <cstdint>
#include <string>

#include "common/league_config.h"
#include "common/settings.h"
#include "door/door_config.h"
#include "doorkit/session/config_file.h"
#include "fuzz_check.h"
#include "support/door_harness.h"

namespace {

using od::kit::ConfigLine;

struct Settings {
  DoorSettings door;
  LeagueInfo league;
  int inactivity = 0;
  bool loggingDisabled = false;
  std::string sysop, system, bbsDir;
};

bool sameSettings(const Settings& a, const Settings& b) {
  return a.door.leagueId == b.door.leagueId && a.door.thisBbsAddress == b.door.thisBbsAddress &&
         a.door.netmailDir == b.door.netmailDir && a.door.inboundDir == b.door.inboundDir &&
         a.door.maxGamesPerDay == b.door.maxGamesPerDay && a.door.tournamentLength == b.door.tournamentLength &&
         a.league.crash == b.league.crash && a.league.hold == b.league.hold && a.league.killSent == b.league.killSent &&
         a.inactivity == b.inactivity && a.loggingDisabled == b.loggingDisabled && a.sysop == b.sysop &&
         a.system == b.system && a.bbsDir == b.bbsDir;
}

Settings apply(const std::vector<ConfigLine>& lines) {
  doorSettings = DoorSettings{};
  league::leagueInfo = LeagueInfo{};
  od::ODControl control;
  control.configCallback = door::doorConfigKeyword;
  od::kit::applyConfigLines(lines, control);
  return {doorSettings, league::leagueInfo, control.inactivitySeconds, control.loggingDisabled,
          control.sysopName, control.systemName, control.bbsDir};
}

void checkBounds(const Settings& s) {
  FUZZ_CHECK(s.inactivity >= 0, "inactivity time-out not negative");
  FUZZ_CHECK(s.door.leagueId.size() <= kLeagueIdChars, "league ID within its field");
  FUZZ_CHECK(s.door.thisBbsAddress.size() <= kAddressChars, "address within its field");
  FUZZ_CHECK(s.door.netmailDir.size() <= kDirectoryChars, "netmail directory within its field");
  FUZZ_CHECK(s.door.inboundDir.size() <= kDirectoryChars, "inbound directory within its field");
  for (std::int16_t flag : {s.league.crash, s.league.hold, s.league.killSent})
    FUZZ_CHECK(flag == 0 || flag == 1, "a flag is 0 or 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::bytesOf(data, size));
  const std::vector<ConfigLine> lines = od::kit::parseConfigText(text);
  for (const ConfigLine& line : lines) {
    FUZZ_CHECK(!line.keyword.empty() && line.keyword.front() != ';', "a keyword, never a comment");
    FUZZ_CHECK(line.keyword.size() + line.value.size() <= od::kit::kMaxConfigLine, "line limit");
    FUZZ_CHECK(line.keyword.find_first_of(" \t\n") == std::string::npos, "no blank in a keyword");
    FUZZ_CHECK(line.value.find('\n') == std::string::npos, "a value is one line");
    FUZZ_CHECK(line.value.empty() || (line.value.front() != ' ' && line.value.back() != ' '), "values trimmed");
  }
  const Settings fromText = apply(lines);
  checkBounds(fromText);
  if (text.find('\r') == std::string::npos) {
    FUZZ_CHECK(sameSettings(apply(od::kit::parseConfigText(fuzz::withCrLf(text))), fromText),
               "LF lines read as CR LF lines");
  }

  // Through the file, as od_init reads it.
  static DoorHarness harness;  // one door directory for the whole run

  harness.writeFile("ZAB_KS.CFG", text);
  doorSettings = DoorSettings{};
  league::leagueInfo = LeagueInfo{};
  od::ODControl control;
  control.configCallback = door::doorConfigKeyword;
  std::vector<std::string> notes;
  FUZZ_CHECK(od::kit::applyConfigFile(harness.path("ZAB_KS.CFG"), control, notes), "the file reads");
  FUZZ_CHECK(sameSettings({doorSettings, league::leagueInfo, control.inactivitySeconds, control.loggingDisabled,
                           control.sysopName, control.systemName, control.bbsDir},
                          fromText),
             "the file gives the settings its text gives");
  FUZZ_CHECK(harness.readFile("ZAB_KS.CFG") == text, "reading changed the file");
  doorSettings = DoorSettings{};
  league::leagueInfo = LeagueInfo{};
  return 0;
}
