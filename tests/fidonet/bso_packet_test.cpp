// Netmail with a BSO outbound set: every message is packed into its destination's packet
// (<net><node>.out, .cut for crash, .hut for hold; points and other zones in their folders), read
// back here as a strict tosser reads it. Messages are added to a packet of ours, never to one
// that is not ours or that binkd holds; a failure leaves the outbound as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "fidonet/bso_packet.h"
#include "fidonet/netmail.h"
#include "league/league_door.h"
#include "platform/atomic_replace.h"
#include "support/ftn_packet_reader.h"

namespace fs = std::filesystem;

namespace {

// This BBS is 1:100/3; the hub, a point and a BBS of zone 2 get its mail.
const char* kPacketLeague =
    "LinkWith 1:100/1\r\nLinkName Hub\r\nLinkNumber 1\r\nLinkPacketPassword HubPass\r\n"
    "LinkWith 1:100/3\r\nLinkName Three\r\nLinkNumber 3\r\n"
    "LinkWith 1:100/5.7\r\nLinkName Point\r\nLinkNumber 5\r\nLinkPacketPassword LongerThanEight\r\n"
    "LinkWith 2:200/4\r\nLinkName Far\r\nLinkNumber 4\r\nLinkPacketPassword\r\n";

class BsoPacket : public testing::Test {
 protected:
  BsoPacket() : league("1:100/3", kPacketLeague) {
    doorSettings.bsoOutboundDir = league.door.path("bso");
    fs::create_directories(doorSettings.bsoOutboundDir);
    info().fromName = "Sysop";
    info().toName = "Sysop";
    info().subject = "League news";
  }
  ~BsoPacket() override { platform::setReplaceWriteLimit(std::nullopt); }

  static LeagueInfo& info() { return league::leagueInfo; }
  static const LeagueNode& node(int number) {
    for (const LeagueNode& n : info().nodes)
      if (n.number == number) return n;
    throw std::runtime_error("no such member");
  }
  fidonet::LeagueResult send(int number, const std::string& text) {
    fidonet::LeagueResult result = fidonet::kGeneralFailure;
    league.door.run([&] { result = fidonet::sendNetmail(&info(), &node(number), text.data(), text.size()); });
    return result;
  }
  ReadPacket packet(const std::string& name) const { return readFtnPacket(league.door.readFile(name)); }
  // Every file below the outbound, by its path from the door directory.
  std::set<std::string> outboundFiles() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(league.door.dir()))
      if (e.is_regular_file() && e.path().string().find("bso") != std::string::npos)
        names.insert(fs::relative(e.path(), league.door.dir()).generic_string());
    return names;
  }

  LeagueDoor league;
};

TEST_F(BsoPacket, SendAllPacksOneMessagePerMemberIntoItsOwnPacket) {
  const std::string text = "Day two starts now.\r\nGood luck!";
  fidonet::LeagueResult result = fidonet::kGeneralFailure;
  league.door.run([&] { result = fidonet::sendToAllNodes(&info(), text.data(), text.size(), 3); });
  ASSERT_EQ(result, fidonet::kLeagueSuccess);
  EXPECT_TRUE(league.files("netmail").empty());
  EXPECT_EQ(outboundFiles(), (std::set<std::string>{"bso/00640001.out", "bso/00640005.pnt/00000007.out",
                                                     "bso.002/00c80004.out"}));

  struct Expected {
    const char* file;
    FidoAddress dest;
    const char* password;
    std::vector<std::string> kludges;
  };
  const Expected expected[] = {
      {"bso/00640001.out", {1, 100, 1, 0}, "HubPass", {"INTL 1:100/1 1:100/3"}},
      {"bso/00640005.pnt/00000007.out", {1, 100, 5, 7}, "LongerTh", {"TOPT 7", "INTL 1:100/5 1:100/3"}},
      {"bso.002/00c80004.out", {2, 200, 4, 0}, "", {"INTL 2:200/4 1:100/3"}},
  };
  std::set<std::string> msgids;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    const ReadPacket p = packet(e.file);
    ASSERT_TRUE(p.readable) << p.fault;
    EXPECT_EQ(p.orig.zone, 1);
    EXPECT_EQ(p.orig.node, 3);
    EXPECT_EQ(p.dest.zone, e.dest.zone);
    EXPECT_EQ(p.dest.net, e.dest.net);
    EXPECT_EQ(p.dest.node, e.dest.node);
    EXPECT_EQ(p.dest.point, e.dest.point);
    EXPECT_EQ(p.password, e.password);
    ASSERT_EQ(p.messages.size(), 1u);
    const ReadPackedMessage& m = p.messages[0];
    EXPECT_EQ(m.toName, "Sysop");
    EXPECT_EQ(m.subject, "League news");
    EXPECT_EQ(m.destNet, e.dest.net);
    EXPECT_EQ(m.destNode, e.dest.node);
    EXPECT_EQ(m.attribute, 0x0001);  // private; local stays home
    EXPECT_EQ(m.dateTime.size(), 19u);
    std::vector<std::string> kludges = e.kludges;
    ASSERT_EQ(m.kludges.size(), kludges.size() + 2) << testing::PrintToString(m.kludges);
    for (std::size_t i = 0; i < kludges.size(); ++i) EXPECT_EQ(m.kludges[i], kludges[i]);
    EXPECT_EQ(m.kludges[kludges.size()].rfind("MSGID: 1:100/3 ", 0), 0u);
    msgids.insert(m.kludges[kludges.size()]);
    EXPECT_EQ(m.kludges.back(), "PID: Kestrova v1.30");
    EXPECT_EQ(m.lines, (std::vector<std::string>{"Day two starts now.", "Good luck!"}));
  }
  EXPECT_EQ(msgids.size(), 3u) << "a serial never comes twice, even within one second";
}

TEST_F(BsoPacket, CrashAndHoldChooseThePacketAndASecondMessageJoinsTheFirst) {
  info().crash = 1;
  ASSERT_EQ(send(1, "one"), fidonet::kLeagueSuccess);
  ASSERT_EQ(send(1, "two"), fidonet::kLeagueSuccess);
  const ReadPacket crash = packet("bso/00640001.cut");
  ASSERT_TRUE(crash.readable) << crash.fault;
  ASSERT_EQ(crash.messages.size(), 2u);
  EXPECT_EQ(crash.messages[0].lines.at(0), "one");
  EXPECT_EQ(crash.messages[1].lines.at(0), "two");
  EXPECT_EQ(crash.messages[1].attribute, 0x0003);  // crash travels
  EXPECT_NE(crash.messages[0].kludges.at(1), crash.messages[1].kludges.at(1));

  info().hold = 1;
  ASSERT_EQ(send(1, "held"), fidonet::kLeagueSuccess);
  const ReadPacket hold = packet("bso/00640001.hut");
  ASSERT_TRUE(hold.readable) << hold.fault;
  ASSERT_EQ(hold.messages.size(), 1u);
  EXPECT_EQ(hold.messages[0].attribute & 0x0200, 0) << "hold is this system's own business";
  EXPECT_EQ(outboundFiles().size(), 2u) << "no busy flag or temporary file left behind";
}

TEST_F(BsoPacket, HostileNamesSubjectsAndTextsGiveNoPacketATosserWouldMisread) {
  struct Case {
    std::string name, subject, text;
    std::vector<std::string> lines;  // what the tosser reads as text
    bool chrs;
  };
  const Case cases[] = {
      {std::string(35, 'N'), std::string(71, 'S'), "at the limits", {"at the limits"}, false},
      {std::string(36, 'N'), std::string(72, 'S'), "over them", {"over them"}, false},
      {std::string(300, 'N'), std::string(300, 'S'), std::string(5000, 'x'), {std::string(5000, 'x')}, false},
      {std::string("Sys\0op", 6), std::string("Sub\0ject", 8), std::string("a\0b", 3), {"ab"}, false},
      {"Sysop", "Kludges", "first\r\x01INTL 9:9/9 9:9/9\r\n\x01MSGID: 9:9/9 1\nlast\x01",
       {"first", "@INTL 9:9/9 9:9/9", "@MSGID: 9:9/9 1", "last@"}, false},
      {"Sysop", "Soft returns", "one\x8Dtwo\r", {"one\x8Dtwo"}, true},
      {"S\x82ysop", "Caf\x82", "plain", {"plain"}, true},
      {"", "", "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject.substr(0, 20));
    fs::remove_all(doorSettings.bsoOutboundDir);
    fs::create_directories(doorSettings.bsoOutboundDir);
    info().fromName = c.name;
    info().toName = c.name;
    info().subject = c.subject;
    ASSERT_EQ(send(1, c.text), fidonet::kLeagueSuccess);
    const ReadPacket p = packet("bso/00640001.out");
    ASSERT_TRUE(p.readable) << p.fault;
    ASSERT_EQ(p.messages.size(), 1u);
    const ReadPackedMessage& m = p.messages[0];
    const std::string name = c.name.substr(0, std::min<std::size_t>(c.name.find('\0'), 35));
    EXPECT_EQ(m.fromName, name);
    EXPECT_EQ(m.toName, name);
    EXPECT_EQ(m.subject, c.subject.substr(0, std::min<std::size_t>(c.subject.find('\0'), 71)));
    EXPECT_EQ(m.lines, c.lines);
    std::vector<std::string> kinds;
    for (const std::string& k : m.kludges) kinds.push_back(k.substr(0, k.find_first_of(" :")));
    std::vector<std::string> expected = {"INTL", "MSGID", "PID"};
    if (c.chrs) expected.push_back("CHRS");
    EXPECT_EQ(kinds, expected);
    if (c.chrs) {
      EXPECT_EQ(m.kludges.back(), "CHRS: CP437 2");
    }
  }
}

TEST_F(BsoPacket, ABusyNodeOrAFailedWriteLeavesTheOutboundAsItWas) {
  ASSERT_EQ(send(1, "first"), fidonet::kLeagueSuccess);
  const std::string before = league.door.readFile("bso/00640001.out");

  // binkd is in session with the node: its busy flag stays, nothing is written into the packet.
  league.door.writeFile("bso/00640001.bsy", "binkd");
  EXPECT_EQ(send(1, "while busy"), fidonet::kGeneralFailure);
  EXPECT_EQ(league.door.readFile("bso/00640001.out"), before);
  EXPECT_TRUE(fs::exists(league.door.path("bso/00640001.bsy")));
  EXPECT_TRUE(league.logged("BSO: node stayed busy:"));
  fs::remove(league.door.path("bso/00640001.bsy"));

  // The disk fills while the packet is written: the old packet stays whole, no half file is left.
  platform::setReplaceWriteLimit(before.size() + 10);
  EXPECT_EQ(send(1, "disk full"), fidonet::kGeneralFailure);
  platform::setReplaceWriteLimit(std::nullopt);
  EXPECT_EQ(league.door.readFile("bso/00640001.out"), before);
  EXPECT_EQ(outboundFiles(), (std::set<std::string>{"bso/00640001.out"}));

  // And the failure reaches the sysop with its result.
  fs::remove_all(doorSettings.bsoOutboundDir);
  EXPECT_EQ(send(1, "gone"), fidonet::kMissingBsoOutbound);
  EXPECT_TRUE(league.files("netmail").empty());
}

TEST_F(BsoPacket, APacketNotOursToAddToGetsANewPacketListedInTheFlowFile) {
  const std::string foreign = "a packet of another program, not ended as ours are";
  league.door.writeFile("bso/00640001.out", foreign);
  ASSERT_EQ(send(1, "mine"), fidonet::kLeagueSuccess);
  EXPECT_EQ(league.door.readFile("bso/00640001.out"), foreign);
  const std::string flow = league.door.readFile("bso/00640001.flo");
  ASSERT_GT(flow.size(), 6u);
  ASSERT_EQ(flow[0], '^') << flow;
  ASSERT_EQ(flow.back(), '\n');
  const fs::path own = flow.substr(1, flow.size() - 2);
  EXPECT_EQ(own.extension(), ".pkt");
  EXPECT_TRUE(fs::equivalent(own.parent_path(), league.door.path("bso"))) << flow;
  const ReadPacket p = packet(fs::relative(own, league.door.dir()).generic_string());
  ASSERT_TRUE(p.readable) << p.fault;
  EXPECT_EQ(p.messages.at(0).lines.at(0), "mine");
}

TEST_F(BsoPacket, AnAttachedFileGoesInTheFlowFileAndThePacketNamesItWithoutItsPath) {
  league.door.writeFile("news.txt", "the file");
  info().fileAttach = 1;
  info().subject = league.door.path("news.txt");
  ASSERT_EQ(send(1, ""), fidonet::kLeagueSuccess);
  EXPECT_EQ(league.door.readFile("bso/00640001.flo"), league.door.path("news.txt") + "\n")
      << "listed without ^: the sysop's file stays";
  const ReadPacket p = packet("bso/00640001.out");
  ASSERT_TRUE(p.readable) << p.fault;
  EXPECT_EQ(p.messages.at(0).subject, "news.txt");
  EXPECT_EQ(p.messages.at(0).attribute, 0x0011);
}

}  // namespace
