// The text files a BBS and its sysop hand the door, fed with seeded random and hand-made hostile
// contents: drop files, the door configuration file with its keyword callback, and INTERBBS.CFG.
// What must hold besides not crashing: every field the parsers fill stays within its limit, the
// numbers stay in their ranges, and reading a file never changes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "common/config_text.h"
#include "common/league_config.h"
#include "common/settings.h"
#include "door/door_config.h"
#include "doorkit/session/config_file.h"
#include "doorkit/session/dropfile.h"
#include "robustness/random_input.h"
#include "support/door_harness.h"

using robustness::RandomInput;

namespace {

// Line ends as BBS packages and editors write them, and none at all.
std::string lineEnd(RandomInput& in) {
  static const std::vector<std::string> ends = {"\r\n", "\n", "\r", "", "\n\r", "\r\r\n"};
  return in.word(ends);
}

bool hasEdgeBlank(const std::string& s) {
  return !s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) ||
                        std::isspace(static_cast<unsigned char>(s.back())));
}

// The longest name a drop file can give: a first and a last name line, each cut, and a blank.
constexpr std::size_t kMaxDropName = 2 * od::kit::kMaxDropLine + 1;

void expectSaneDrop(const od::kit::DropResult& r, const std::string& what) {
  if (!r.ok) {
    EXPECT_FALSE(r.error.empty()) << what;
    return;
  }
  const od::kit::DropInfo& info = r.info;
  EXPECT_FALSE(info.userName.empty()) << what;
  for (const std::string* field : {&info.userName, &info.realName, &info.sysopName, &info.bbsName}) {
    EXPECT_LE(field->size(), kMaxDropName) << what;
    EXPECT_EQ(field->find_first_of(std::string("\n\0", 2)), std::string::npos) << what;
    EXPECT_FALSE(hasEdgeBlank(*field)) << what;
  }
  EXPECT_LE(info.bbsName.size(), od::kit::kMaxDropLine) << what;
  EXPECT_GE(info.timeLeftMinutes, od::kit::kMinTimeLeft) << what;
  EXPECT_LE(info.timeLeftMinutes, od::kit::kMaxTimeLeft) << what;
  EXPECT_GE(info.node, 0) << what;
  if (info.comm == od::kit::CommType::Socket) {
    EXPECT_GT(info.socketHandle, 0) << what;
  } else {
    EXPECT_EQ(info.socketHandle, -1) << what;
  }
  EXPECT_TRUE(info.ansi || !(info.rip || info.avatar)) << what;
}

}  // namespace

TEST(RobustDropFile, RandomFilesOfEveryKindGiveSaneFields) {
  RandomInput in(1001);
  const std::vector<std::string> values = {"0", "1", "2", "3", "4", "-1", "COM0:", "COM1", "COM", "GR", "RIP", "NG",
                                           "Bob", "Robert Smith", "  padded  ", "", "\xff\xfe", "\t"};
  const od::kit::DropFormat formats[] = {od::kit::DropFormat::Door32, od::kit::DropFormat::DoorSys,
                                         od::kit::DropFormat::DorInfo};
  for (int i = 0; i < 1000; ++i) {
    std::string text;
    for (int n = in.below(60); n > 0; --n) {
      std::string value = in.chance(20) ? in.number() : in.chance(20) ? in.bytes(120) : in.word(values);
      text += value + lineEnd(in);
    }
    if (in.chance(3)) text += std::string(100000, in.chance(50) ? 'x' : '\0');  // one huge line, no end
    for (od::kit::DropFormat format : formats) {
      expectSaneDrop(od::kit::parseDropFile(format, text), "case " + std::to_string(i));
    }
  }
}

TEST(RobustDropFile, HandMadeHostileFiles) {
  struct Case {
    const char* name;
    od::kit::DropFormat format;
    std::string text;
    bool ok;
  };
  const std::string longName(5000, 'N');
  const Case cases[] = {
      {"empty", od::kit::DropFormat::Door32, "", false},
      {"only line ends", od::kit::DropFormat::DoorSys, std::string(500, '\n'), false},
      // A NUL ends a line's text, as it ends the name the door keeps: a name of NULs is no name.
      {"lines of NUL bytes", od::kit::DropFormat::Door32, [] {
         std::string lines;
         for (int n = 0; n < 11; ++n) lines += std::string(90, '\0') + "\r\n";
         return lines;
       }(), false},
      {"door32 numbers past 32 bits", od::kit::DropFormat::Door32,
       "2\n99999999999999999999\n0\nBBS\n1\nReal\nAlias\n0\n-99999999999\n4294967296\n-5\n", true},
      {"door32 huge name lines", od::kit::DropFormat::Door32,
       "0\n0\n0\nBBS\n1\n" + longName + "\n" + longName + "\n", true},
      {"door.sys negative minutes and seconds", od::kit::DropFormat::DoorSys,
       "COM1:\n\n\n-7\n\n\n\n\n\nName\n\n\n\n\n\n\n\n-600\n-1\nRIP\n", true},
      {"dorinfo both name halves long", od::kit::DropFormat::DorInfo,
       "BBS\nA\nB\nCOM1\n\n\n" + longName + "\n" + longName + "\n", true},
      {"lone CR line ends make one line", od::kit::DropFormat::Door32, "2\r5\r0\rBBS\r1\rReal\rAlias\r", false},
  };
  for (const Case& c : cases) {
    od::kit::DropResult r = od::kit::parseDropFile(c.format, c.text);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    expectSaneDrop(r, c.name);
  }
}

TEST(RobustDropFile, DorinfoNamesNeverGiveAWrappedNode) {
  struct Case {
    const char* name;
    int node;
  };
  const Case cases[] = {
      {"DORINFO1.DEF", 1}, {"dorinfoz.def", 35}, {"DORINFO.DEF", 0}, {"DORINFO12.DEF", 12},
      {"DORINFO\xff.DEF", 0}, {"DORINFO-3.DEF", 0}, {"DORINFO999999.DEF", 999999},
      // Past 32 bits a number must not wrap round to some other node (4294967298 to 2).
      {"DORINFO4294967298.DEF", 1000000}, {"DORINFO99999999999999999999.DEF", 1000000},
  };
  for (const Case& c : cases) EXPECT_EQ(od::kit::nodeFromDorinfoName(c.name), c.node) << c.name;

  RandomInput in(1002);
  for (int i = 0; i < 3000; ++i) {
    std::string name = "DORINFO" + (in.chance(50) ? in.number() : in.bytes(12)) + ".DEF";
    od::kit::DropFormat format;
    if (od::kit::dropFormatFromName(name, format)) {
      EXPECT_EQ(format, od::kit::DropFormat::DorInfo);
    }
    EXPECT_GE(od::kit::nodeFromDorinfoName(name), 0) << name;
  }
}

TEST(RobustConfigFile, RandomTextSplitsIntoCleanKeywordLines) {
  RandomInput in(1003);
  const std::vector<std::string> keywords = {"SysopName", "BBSDir", "DisableLogging", "InactivityTimeout", "LENGTH",
                                             "MaxGames", "MAX_GAMES", "League", "ThisBBSAddress", "NetMailDir",
                                             "InboundDir", "Crash", "Hold", "EraseOnSend", "TotalNodes", ";Comment"};
  od::ODControl control;
  control.configCallback = door::doorConfigKeyword;
  for (int i = 0; i < 500; ++i) {
    std::string text;
    for (int n = in.below(30); n > 0; --n) {
      text += in.chance(10) ? in.bytes(400) : in.bytes(3, " \t") + in.word(keywords) + in.bytes(3, " \t");
      text += in.chance(30) ? in.number() : in.bytes(200);
      text += lineEnd(in);
    }
    for (const od::kit::ConfigLine& line : od::kit::parseConfigText(text)) {
      ASSERT_FALSE(line.keyword.empty());
      EXPECT_NE(line.keyword.front(), ';');
      EXPECT_LE(line.keyword.size() + line.value.size(), od::kit::kMaxConfigLine);
      EXPECT_EQ(line.keyword.find_first_of(" \t\n"), std::string::npos);
      EXPECT_EQ(line.value.find('\n'), std::string::npos);
      EXPECT_FALSE(!line.value.empty() && (line.value.front() == ' ' || line.value.back() == ' '));

      // Through the kit into the program's callback: every setting keeps its limit.
      od::kit::applyConfigLines({line}, control);
      EXPECT_GE(control.inactivitySeconds, 0);
      EXPECT_LE(doorSettings.leagueId.size(), kLeagueIdChars);
      EXPECT_LE(doorSettings.thisBbsAddress.size(), kAddressChars);
      EXPECT_LE(doorSettings.netmailDir.size(), kDirectoryChars);
      EXPECT_LE(doorSettings.inboundDir.size(), kDirectoryChars);
      for (std::int16_t flag : {league::leagueInfo.crash, league::leagueInfo.hold, league::leagueInfo.killSent})
        EXPECT_TRUE(flag == 0 || flag == 1);
    }
  }
  doorSettings = DoorSettings{};
  league::leagueInfo = LeagueInfo{};
}

TEST(RobustConfigFile, NumbersAreClampedNeverWrapped) {
  // A reference with arbitrary-precision digits: the sign and the digits that follow it.
  auto expected = [](const std::string& text) -> int {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = i;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == i) return 0;
    std::string run = text.substr(i, digits - i);
    run.erase(0, std::min(run.find_first_not_of('0'), run.size()));
    long value = run.size() > 6 ? 1000000 : run.empty() ? 0 : std::stol(run);
    return std::clamp<long>(negative ? -value : value, SHRT_MIN, SHRT_MAX);
  };
  RandomInput in(1004);
  for (int i = 0; i < 5000; ++i) {
    std::string text = in.bytes(2, " \t") + (in.chance(70) ? in.number() : "") + in.bytes(8);
    EXPECT_EQ(config::numberOrZero(text), expected(text)) << text;
  }
  EXPECT_EQ(config::numberOrZero(std::string(100000, '7')), SHRT_MAX);
  EXPECT_EQ(config::numberOrZero("-" + std::string(100000, '7')), SHRT_MIN);
}

class RobustLeagueConfig : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    doorSettings = DoorSettings{};
    league::leagueInfo = LeagueInfo{};
    league::ownNumber = 0;
    league::ownHostList.clear();
  }

  // Reads the file as the door does at start-up and checks what must hold of the result.
  void readAndCheck(const std::string& file, const std::string& what) {
    door.writeFile("INTERBBS.CFG", file);
    EXPECT_EQ(league::readLeagueConfig(), 0) << what;
    EXPECT_EQ(door.readFile("INTERBBS.CFG"), file) << what << ": reading changed the file";
    EXPECT_LE(league::ownHostList.size(), 149u) << what;
    for (const LeagueNode& node : league::leagueInfo.nodes) {
      EXPECT_LE(node.address.size(), kAddressChars) << what;
      EXPECT_LE(node.name.size(), 20u) << what;
    }
    for (int number : {0, 1, -1, 256, 32767, -32768, INT_MAX, INT_MIN})
      EXPECT_LE(league::leagueBbsName(number).size(), 40u) << what;
  }

  DoorHarness door;
};

TEST_F(RobustLeagueConfig, RandomFilesBuildABoundedTable) {
  RandomInput in(1005);
  const std::vector<std::string> keywords = {"LinkWith", "LinkName", "LinkLocation", "LinkNumber", "LinkHost",
                                             "Use_Wagon_Wheel", "Check_For_Dupes", "Max_Games", "Length", ";"};
  const std::vector<std::string> addresses = {"1:100/200", "1:100/2", "1:100/200.5", "", "1:2/3", "x"};
  for (int i = 0; i < 400; ++i) {
    reset();
    doorSettings.thisBbsAddress = in.word(addresses);
    std::string file;
    for (int n = in.below(40); n > 0; --n) {
      std::string value;
      switch (in.below(4)) {
        case 0: value = in.word(addresses); break;
        case 1: value = in.number() + " " + in.number() + "  " + in.number(); break;
        case 2: value = in.bytes(180); break;
        default: value = std::string(in.below(300), 'W');
      }
      file += in.bytes(2, " \t") + in.word(keywords) + in.bytes(2, " \t") + value + lineEnd(in);
    }
    readAndCheck(file, "case " + std::to_string(i));
  }
}

TEST_F(RobustLeagueConfig, HandMadeHostileFiles) {
  doorSettings.thisBbsAddress = "1:100/200";
  const std::string many = [] {
    std::string list;
    for (int n = 0; n < 5000; ++n) list += std::to_string(n) + " ";
    return list;
  }();
  const std::pair<const char*, std::string> cases[] = {
      {"a megabyte with no line end", "LinkWith 1:100/200 " + std::string(1 << 20, 'x')},
      {"NUL bytes in the lines", robustness::literal("LinkWith 1:100/200\0\nLinkNumber 3\0 4\n")},
      {"numbers past 32 bits", "LinkWith 1:100/200\nLinkNumber 99999999999999\nMax_Games -4294967296\n"
                               "Length 2147483648\nLinkWith 1:1/1\nLinkHost -99999999999 32767\n"},
      {"a host list of thousands of numbers", "LinkWith 1:100/200\nLinkNumber 3\nLinkHost " + many + "\n"},
      {"0xFF, lone CRs and a keyword of 200 bytes", "\xff\xff\r\rLinkWith\r1:1/1\n" + std::string(200, 'K') + " 5\n"},
      {"block lines before any LinkWith", "LinkName Nobody\nLinkNumber 9\nLinkHost 1 2 3\n"},
  };
  for (const auto& [name, file] : cases) {
    reset();
    doorSettings.thisBbsAddress = "1:100/200";
    readAndCheck(file, name);
  }
}
