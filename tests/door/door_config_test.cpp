// The door configuration callback: each keyword line as the kit hands it over, in file order,
// and the settings and league flags that result.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/league_config.h"
#include "common/settings.h"
#include "door/door_config.h"

namespace {

struct Flags {
  std::int16_t crash = 0, hold = 0, killSent = 0;
};

struct ConfigCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> lines;
  DoorSettings settings;
  Flags flags;
};

DoorSettings withLength(std::int16_t days) {
  DoorSettings s;
  s.tournamentLength = days;
  return s;
}

DoorSettings withGames(std::int16_t games) {
  DoorSettings s;
  s.maxGamesPerDay = games;
  return s;
}

DoorSettings withTexts(std::string league, std::string address, std::string netmail, std::string inbound) {
  DoorSettings s;
  s.leagueId = std::move(league);
  s.thisBbsAddress = std::move(address);
  s.netmailDir = std::move(netmail);
  s.inboundDir = std::move(inbound);
  return s;
}

const std::string k200(200, 'd');

const std::vector<ConfigCase> kCases = {
    {"LengthInLowerCase", {{"length", "30"}}, withLength(30), {}},
    {"LastOfTwoSpellingsWins", {{"MaxGames", "5"}, {"MAX_GAMES", "7"}}, withGames(7), {}},
    {"NoLimit", {{"maxgames", "-1"}}, withGames(-1), {}},
    {"LeadingDigitsOnly", {{"Length", "12 days"}}, withLength(12), {}},
    {"PlusSign", {{"Length", "+8"}}, withLength(8), {}},
    {"NotANumberGivesZero", {{"Length", "15"}, {"Length", "thirty"}}, withLength(0), {}},
    {"AboveRangeClamps", {{"Length", "70000"}}, withLength(32767), {}},
    {"BelowRangeClamps", {{"MaxGames", "-9999999999999"}}, withGames(-32768), {}},
    {"Texts",
     {{"League", "001"}, {"ThisBBSAddress", "1:100/200.1"}, {"NetMailDir", "/fido/netmail/"},
      {"InboundDir", "/fido/in/"}},
     withTexts("001", "1:100/200.1", "/fido/netmail/", "/fido/in/"),
     {}},
    {"TextsCutToTheirLimits",
     {{"LEAGUE", "ABCDE"}, {"thisbbsaddress", "12345:12345/12345.12345x"}, {"NETMAILDIR", k200},
      {"INBOUNDDIR", k200}},
     withTexts("ABC", "12345:12345/12345.12345", k200.substr(0, 127), k200.substr(0, 127)),
     {}},
    {"YesAndNoInAnyCase", {{"CRASH", "YES"}, {"hold", "yes"}, {"EraseOnSend", "Yes"}, {"Hold", "NO"}}, {}, {1, 0, 1}},
    {"OtherValuesLeaveTheFlag", {{"Crash", "Yes"}, {"Crash", "maybe"}, {"Crash", ""}, {"Crash", "Yes please"}}, {}, {1, 0, 0}},
    {"KitAndEditorOnlyKeywordsIgnored",
     {{"TotalNodes", "4"}, {"SysopName", "Sysop"}, {"Lengthy", "9"}, {"MaxGames5", "5"}},
     {},
     {}},
};

class DoorConfigKeyword : public testing::TestWithParam<ConfigCase> {
 protected:
  void SetUp() override {
    doorSettings = DoorSettings{};
    league::leagueInfo = LeagueInfo{};
  }
};

TEST_P(DoorConfigKeyword, FillsSettingsAndFlags) {
  const ConfigCase& c = GetParam();
  for (const auto& [keyword, value] : c.lines) door::doorConfigKeyword(keyword, value);
  EXPECT_EQ(doorSettings.tournamentLength, c.settings.tournamentLength);
  EXPECT_EQ(doorSettings.maxGamesPerDay, c.settings.maxGamesPerDay);
  EXPECT_EQ(doorSettings.leagueId, c.settings.leagueId);
  EXPECT_EQ(doorSettings.thisBbsAddress, c.settings.thisBbsAddress);
  EXPECT_EQ(doorSettings.netmailDir, c.settings.netmailDir);
  EXPECT_EQ(doorSettings.inboundDir, c.settings.inboundDir);
  EXPECT_EQ(league::leagueInfo.crash, c.flags.crash);
  EXPECT_EQ(league::leagueInfo.hold, c.flags.hold);
  EXPECT_EQ(league::leagueInfo.killSent, c.flags.killSent);
}

INSTANTIATE_TEST_SUITE_P(Lines, DoorConfigKeyword, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

}  // namespace
