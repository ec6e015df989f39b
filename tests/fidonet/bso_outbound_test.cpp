// Packets handed to a binkd-style outbound: the flow file of each destination as BSO names it
// (net and node in hex, other zones beside the outbound, points in their own folder), one "^"
// line per packet copy, and no netmail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fidonet/bso_outbound.h"
#include "league/league_door.h"
#include "league/outbound.h"

namespace fs = std::filesystem;

namespace {

TEST(BsoFlowFile, NamedAsBinkleyStyleOutboundsNameThem) {
  struct Case {
    const char* to;
    char flavour;
    const char* path;
  };
  const Case cases[] = {
      {"1:100/2", 'f', "out/00640002.flo"},
      {"1:5020/1", 'f', "out/139c0001.flo"},
      {"1:65535/65535", 'f', "out/ffffffff.flo"},
      {"100/2", 'f', "out/00640002.flo"},  // no zone: this BBS's
      {"2:5020/1", 'f', "out.002/139c0001.flo"},
      {"300:1/2", 'c', "out.12c/00010002.clo"},
      {"1:100/2.7", 'h', "out/00640002.pnt/00000007.hlo"},
      {"2:100/2.300", 'f', "out.002/00640002.pnt/0000012c.flo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fidonet::flowFilePath("out/", league::parseAddress(c.to), 1, c.flavour), c.path) << c.to;
}

class BsoOutbound : public testing::Test {
 protected:
  BsoOutbound() {
    doorSettings.bsoOutboundDir = league.door.path("bso");
    fs::create_directories(doorSettings.bsoOutboundDir);
    league.door.writeFile("PLAYER.DAT", LeagueDoor::images({LeagueDoor::player("Ann", "Ann Smith", 3, 1, 500)}));
  }
  void makeOutbound() {
    league.door.run([] { league::makeOutbound(league::kWithPlayers); });
  }
  LeagueDoor league;  // BBS 3, linked with 1 and 5
};

TEST_F(BsoOutbound, EachCopyIsListedInItsDestinationsFlowFileInsteadOfANetmail) {
  makeOutbound();
  makeOutbound();  // a second packet before the mailer came: a second line
  EXPECT_TRUE(league.files("netmail").empty());
  const std::vector<std::string> copies = league.files("OUTBOUND");
  ASSERT_EQ(copies.size(), 4u);
  for (const auto& [flow, number] : {std::pair{"bso/00010001.flo", "KS01"}, std::pair{"bso/00010005.flo", "KS05"}}) {
    const std::string lines = league.door.readFile(flow);
    std::size_t count = 0;
    for (std::size_t at = 0; at < lines.size(); ++count) {
      const std::size_t end = lines.find('\n', at);
      ASSERT_NE(end, std::string::npos) << lines;
      const std::string line = lines.substr(at, end - at);
      EXPECT_EQ(line.rfind("^" + league.door.path("OUTBOUND/") + number, 0), 0u) << line;
      EXPECT_TRUE(fs::exists(line.substr(1))) << line;
      at = end + 1;
    }
    EXPECT_EQ(count, 2u) << flow;
  }
  EXPECT_TRUE(league.files("bso").size() == 2u) << "no busy flag left behind";
}

TEST_F(BsoOutbound, HoldAndCrashChooseTheFlowFilesFlavour) {
  league::leagueInfo.hold = 1;
  makeOutbound();
  EXPECT_TRUE(fs::exists(league.door.path("bso/00010001.hlo")));
  league::leagueInfo.hold = 0;
  league::leagueInfo.crash = 1;
  makeOutbound();
  EXPECT_TRUE(fs::exists(league.door.path("bso/00010005.clo")));
}

TEST_F(BsoOutbound, AMissingOutboundFolderIsReportedAndTheCopyStays) {
  fs::remove_all(doorSettings.bsoOutboundDir);
  makeOutbound();
  EXPECT_NE(league.shown().find("IBBS ERROR: Missing BSO Outbound Directory"), std::string::npos);
  EXPECT_TRUE(league.logged("IBBS ERROR: Missing BSO Outbound Directory"));
  EXPECT_TRUE(league.files("netmail").empty());
  EXPECT_EQ(league.files("OUTBOUND").size(), 2u);
}

}  // namespace
