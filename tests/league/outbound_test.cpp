// Outbound packaging: who gets a copy (mesh and wagon wheel), the packet's names and content,
// the netmail that carries it, and the failures of packing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fidonet/netmail_message.h"
#include "league/league_door.h"
#include "league/outbound.h"
#include "league/routing_record.h"
#include "platform/archive.h"
#include "platform/locked_file.h"

namespace fs = std::filesystem;

namespace {

// Keeps the order of the nodes, so the comparison below checks the order of the destinations as
// well as who they are.
std::vector<int> numbersOf(const std::vector<const LeagueNode*>& nodes) {
  std::vector<int> numbers;
  for (const LeagueNode* node : nodes) numbers.push_back(node->number);
  return numbers;
}

TEST(PacketDestinations, MeshAndWagonWheel) {
  struct Case {
    const char* who;
    const char* address;
    bool wagonWheel;
    bool forwarding;
    int excluded;  // -1: this BBS's own number
    std::vector<int> destinations;
  };
  // Destinations stand in the order of kLeagueFile, which lists 1, 3, 5, 4: the hub's own packet
  // goes to {3, 5, 4}, and forwarding one from 4 leaves {3, 5}. In the mesh only the LinkHost line
  // counts, so the coordinator has just 3.
  const Case cases[] = {
      {"member 3, own packet", "1:1/3", false, false, -1, {1, 5}},
      {"member 3 forwards from 1", "1:1/3", false, true, 1, {5}},
      {"member 3 forwards from 5", "1:1/3", false, true, 5, {1}},
      {"coordinator, own packet", "1:1/1", false, false, -1, {3}},
      {"coordinator forwards from 3", "1:1/1", false, true, 3, {}},
      {"unlinked member 4", "1:1/4", false, false, -1, {}},
      {"wheel member 4, own packet", "1:1/4", true, false, -1, {1}},
      {"wheel member 4 forwards nothing", "1:1/4", true, true, 1, {}},
      {"wheel member 3, own packet", "1:1/3", true, false, -1, {1}},
      {"hub, own packet", "1:1/1", true, false, -1, {3, 5, 4}},
      {"hub forwards from 4", "1:1/1", true, true, 4, {3, 5}},
      {"hub forwards from 3", "1:1/1", true, true, 3, {5, 4}},
  };
  for (const Case& c : cases) {
    // A new door for each case, since address and wheel mode take effect when the configuration is
    // read.
    LeagueDoor league(c.address, kLeagueFile, c.wagonWheel);
    // Resolved only after the door is built, because ownNumber comes from the configuration it has
    // just read.
    const int excluded = c.excluded < 0 ? league::ownNumber : c.excluded;
    EXPECT_EQ(numbersOf(league::packetDestinations(c.forwarding, excluded)), c.destinations) << c.who;
  }
}

// Each test here runs as member 3 in mesh mode, the defaults of LeagueDoor, so its partners are 1
// and 5 and a complete run leaves two copies and two netmails.
class Outbound : public testing::Test {
 protected:
  // The copy in OUTBOUND\ for destination n, found by its name pattern.
  std::string copyFor(int n) const {
    // Holds for numbers 1 to 9 only, which the archive name pads to two digits: 5 gives KS05. With
    // no match the result is an empty string.
    const std::string prefix = "KS0" + std::to_string(n);
    for (const std::string& name : league.files("OUTBOUND"))
      if (name.rfind(prefix, 0) == 0) return name;
    return "";
  }
  NetmailHeader netmail(const std::string& name) const {
    const std::string bytes = league.door.readFile("netmail/" + name);
    // A file shorter than a header gives a default header, so the expectations fail instead of the
    // decoder reading past the end of the string.
    if (bytes.size() < kNetmailHeaderSize) return {};
    return fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  }

  LeagueDoor league;
};

TEST_F(Outbound, ArchiveNamesCarryNumberSecondsHundredthsAndLeague) {
  // The number takes at least two digits and grows to three when needed, while seconds and
  // hundredths have two each. The extension is the leagueId set by LeagueDoor.
  EXPECT_EQ(league::packetArchiveName(7, 12, 34), "KS071234.001");
  EXPECT_EQ(league::packetArchiveName(123, 5, 6), "KS1230506.001");
}

TEST_F(Outbound, MaintenancePacketGoesToEachPartnerWithItsOwnPlayersOnly) {
  // One record for each rule of the export: Ann is at home here, Bob belongs to another BBS, Cy
  // has home 0 and is adopted, and the handle Deleted keeps its record out although its home is 3.
  league.door.writeFile("PLAYER.DAT", LeagueDoor::images({
                                          LeagueDoor::player("Ann", "Ann Smith", 3, 4, 500),
                                          LeagueDoor::player("Bob", "Bob Jones", 5, 4, 900),  // from BBS 5
                                          LeagueDoor::player("Cy", "Cy Young", 0, 4, 700),    // no home yet
                                          LeagueDoor::player("Deleted", "Dee", 3, 4, 800),
                                      }));
  league.door.writeFile("PLAYINFO.DAT", "other program");
  // The fixed clock makes the names predictable: 56 seconds and 780 ms, or 78 hundredths, give
  // 5678, so the copy for BBS 1 is KS015678.001.
  league.door.clock().epochSeconds = 1782909296;  // 12:34:56
  league.door.clock().milliseconds = 780;
  ASSERT_EQ(league.door.run([] { league::makeOutbound(league::kWithPlayers); }), -1);

  EXPECT_EQ(league.files("OUT"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(league.door.path("OUTBOUND/TEMPFILE.ZIP")));
  EXPECT_EQ(copyFor(1), "KS015678.001");
  EXPECT_EQ(copyFor(5), "KS055678.001");
  // Numbering starts at 2 in an empty netmail directory, and the messages follow the partner
  // order: 2.msg for BBS 1, 3.msg for BBS 5.
  EXPECT_EQ(league.files("netmail"), (std::vector<std::string>{"2.msg", "3.msg"}));

  const NetmailHeader toHub = netmail("2.msg");
  EXPECT_EQ(toHub.subject, fs::absolute(league.door.path("OUTBOUND/KS015678.001")).lexically_normal().string());
  EXPECT_EQ(toHub.destNode, 1);
  EXPECT_EQ(toHub.origNode, 3);
  EXPECT_EQ(toHub.fromName, "ZAB_KS League 001");
  // The whole attribute word is compared, so an extra bit fails the test just as a missing one
  // does.
  EXPECT_EQ(toHub.attribute, 0x0001 | 0x0100 | 0x0010);
  EXPECT_EQ(netmail("3.msg").destNode, 5);

  // The packet: own players (Cy now of BBS 3, here too), the routing record, FROMBBS.DAT and
  // the file carried along for the other program.
  const std::string packet = league.door.path("OUTBOUND/" + copyFor(5));
  const std::vector<std::string> names = platform::archiveEntryNames(packet);
  // Compared as sets because the order of the entries in the archive doesn't matter here.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"ZAB_KS_P.DAT", "ZAB_KS_R.DAT", "PLAYINFO.DAT", "FROMBBS.DAT", "ZAB_KS.SIG"}));
  // Unpacked into IN, which is empty until now, so the door's own file helpers can read the
  // contents.
  platform::archiveExtract(packet, {"*.*"}, {}, league.door.path("IN"));
  const std::vector<PlayerRecord> exported = league.storedPlayers("IN/ZAB_KS_P.DAT");
  // Two of four records are left. Cy comes first although stored after Ann; his wealth is 700,
  // hers 500.
  ASSERT_EQ(exported.size(), 2u);
  EXPECT_STREQ(exported[0].handle, "Cy");
  EXPECT_EQ(exported[0].homeBbs, 3);
  EXPECT_STREQ(exported[1].handle, "Ann");
  // Cy's new home is also written back to PLAYER.DAT, where he keeps his place at index 2.
  EXPECT_EQ(league.storedPlayers()[2].homeBbs, 3);
  EXPECT_EQ(league.door.readFile("IN/FROMBBS.DAT"), "1:1/3\r\n");

  const std::string routing = league.door.readFile("IN/ZAB_KS_R.DAT");
  // An ASSERT, since the decoder below reads a full record from the raw bytes and must not be
  // given fewer.
  ASSERT_EQ(routing.size(), kRoutingRecordSize);
  const RoutingRecord record = league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(routing.data()));
  EXPECT_STREQ(record.createdDate, "07/01/26");
  EXPECT_STREQ(record.createdTime, "12:34:56");
  EXPECT_EQ(record.created, 1782909296);
  EXPECT_STREQ(record.version, "1.20");
  EXPECT_EQ(record.origin, 3);
  EXPECT_NE(league.shown().find("Sending information to Five BBS"), std::string::npos);
  EXPECT_NE(league.shown().find("Finished"), std::string::npos);
}

// OUT is empty, so the run stops before the routing record is made. Otherwise each idle run would
// mail a packet with no message in it.
TEST_F(Outbound, OutboundModeWithNothingToSendWritesNothing) {
  ASSERT_EQ(league.door.run([] { league::makeOutbound(league::kMessagesOnly); }), -1);
  EXPECT_NE(league.shown().find("Will ONLY send message information in OUTBOUND mode..."), std::string::npos);
  EXPECT_NE(league.shown().find("     - No Data to Send"), std::string::npos);
  EXPECT_EQ(league.shown().find("Creating routing time information"), std::string::npos);
  EXPECT_TRUE(league.files("netmail").empty());
  EXPECT_TRUE(league.files("OUTBOUND").empty());
}

TEST_F(Outbound, MessagesAloneGoWithARoutingRecordAndBinkleySubjects) {
  league.door.writeFile("OUT/ZAB_KS_M.5", "a message for five");
  // Set directly after the fixture has read its configuration, which would have cleared it.
  league::leagueInfo.binkley = true;
  ASSERT_EQ(league.door.run([] { league::makeOutbound(league::kMessagesOnly); }), -1);
  EXPECT_NE(league.shown().find("Creating routing time information"), std::string::npos);
  // The copy for BBS 1 is opened on purpose: a message for 5 travels to both partners, not just to
  // the BBS it is meant for.
  const std::string packet = league.door.path("OUTBOUND/" + copyFor(1));
  const std::vector<std::string> names = platform::archiveEntryNames(packet);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"ZAB_KS_M.5", "ZAB_KS_R.DAT", "FROMBBS.DAT", "ZAB_KS.SIG"}));
  // The path is the same kind as in the maintenance test, with only the leading ^ added by the
  // binkley setting.
  EXPECT_EQ(netmail("2.msg").subject, "^" + fs::absolute(packet).lexically_normal().string());
}

TEST_F(Outbound, AMessageFileHeldByAnotherNodeWaitsForTheNextPacket) {
  league.door.writeFile("OUT/ZAB_KS_M.1", "for the hub");
  league.door.writeFile("OUT/ZAB_KS_M.5", "being written on another node");
  const std::string busy = league.door.path("OUT/ZAB_KS_M.5");
  // Only this one path reports Busy, so the message for the hub can still be packed. The
  // comparison is exact, so the path must be spelled as door.path gives it.
  platform::setOpenFaultHook([busy](const std::string& path) {
    return path == busy ? platform::OpenStatus::Busy : platform::OpenStatus::Opened;
  });
  league.door.run([] { league::makeOutbound(league::kMessagesOnly); });
  // The hook outlives the run, so it is removed before the checks and before other tests open
  // files.
  platform::setOpenFaultHook({});
  EXPECT_EQ(league.files("OUT"), std::vector<std::string>{"ZAB_KS_M.5"});
  const std::vector<std::string> names = platform::archiveEntryNames(league.door.path("OUTBOUND/" + copyFor(1)));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"ZAB_KS_M.1", "ZAB_KS_R.DAT", "FROMBBS.DAT", "ZAB_KS.SIG"}));
}

// Builds its own door instead of using the fixture, because it needs the address of member 1. Its
// only link is 3, hence a single copy.
TEST(OutboundCoordinator, CarriesTheLeagueFileInMaintenancePackets) {
  LeagueDoor league("1:1/1");
  ASSERT_EQ(league::ownNumber, 1);
  league.door.writeFile("PLAYINFO.DAT", "stays here");
  league.door.run([] { league::makeOutbound(league::kWithPlayers); });
  const std::vector<std::string> copies = league.files("OUTBOUND");
  ASSERT_EQ(copies.size(), 1u);
  const std::vector<std::string> names = platform::archiveEntryNames(league.door.path("OUTBOUND/" + copies[0]));
  // There is no PLAYER.DAT in this test, so the packet has no player file. PLAYINFO.DAT, which
  // member 3 sends along, is neither packed nor removed at the coordinator.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"INTERBBS.CFG", "ZAB_KS_R.DAT", "FROMBBS.DAT", "ZAB_KS.SIG"}));
  EXPECT_TRUE(fs::exists(league.door.path("PLAYINFO.DAT")));
}

TEST_F(Outbound, AnArchiveThatCannotBeWrittenEndsTheRunAndKeepsOut) {
  league.door.writeFile("OUT/ZAB_KS_M.5", "a message for five");
  // With a plain file in place of the folder, no archive can be created under that path.
  fs::remove_all(league.door.path("OUTBOUND"));
  league.door.writeFile("OUTBOUND", "a file where the folder should be");
  bool returned = false;
  const int level = league.door.run([&] {
    league::makeOutbound(league::kMessagesOnly);
    // Reached only if makeOutbound comes back to its caller; the check below needs it to end the
    // door run from inside.
    returned = true;
  });
  EXPECT_FALSE(returned);
  EXPECT_TRUE(level == -1 || level == 255) << level;
  EXPECT_NE(league.shown().find("ERROR: PKZIP execution error."), std::string::npos);
  EXPECT_TRUE(league.logged("ERROR: PKZIP execution error."));
  // The message must outlive the failed packing so that it can still be sent, and no netmail may
  // announce a packet that was never made.
  EXPECT_TRUE(fs::exists(league.door.path("OUT/ZAB_KS_M.5")));
  EXPECT_TRUE(league.files("netmail").empty());
}

TEST_F(Outbound, AMissingNetmailDirectoryIsShownAndTheCopiesStay) {
  // Removed after the door is built, so doorSettings.netmailDir still names a directory that is
  // gone. Packing works; only the step that writes the netmail fails.
  fs::remove_all(league.door.path("netmail"));
  league.door.writeFile("OUT/ZAB_KS_M.5", "a message for five");
  league.door.run([] { league::makeOutbound(league::kMessagesOnly); });
  EXPECT_NE(league.shown().find("IBBS ERROR: Missing NetMail Directory"), std::string::npos);
  EXPECT_EQ(league.files("OUTBOUND").size(), 2u);  // one per partner, left for a later try
  EXPECT_EQ(league::lastLeagueResult, fidonet::kMissingNetmailDir);
}

TEST_F(Outbound, CopiesNeverOverwriteOneAnotherRunJustMade) {
  league.door.clock().epochSeconds = 1782909296;
  league.door.clock().milliseconds = 780;
  // This is the very name the fixed clock yields for BBS 1, so the run has to move on one
  // hundredth, from 5678 to 5679.
  league.door.writeFile("OUTBOUND/KS015678.001", "another run's packet");
  league.door.writeFile("OUT/ZAB_KS_M.5", "a message for five");
  league.door.run([] { league::makeOutbound(league::kMessagesOnly); });
  EXPECT_EQ(league.door.readFile("OUTBOUND/KS015678.001"), "another run's packet");
  EXPECT_TRUE(fs::exists(league.door.path("OUTBOUND/KS015679.001")));
}

TEST_F(Outbound, ACopyWithEveryNameTakenIsReportedNotSent) {
  league.door.clock().epochSeconds = 1782909296;
  league.door.clock().milliseconds = 780;
  // Takes the 100 names a run would try from 56.78 on: 22 up to 5699, then the carry to 5700 and
  // 78 more up to 5777.
  for (int seconds = 56, hundredths = 78, n = 0; n < 100; ++n) {
    league.door.writeFile("OUTBOUND/" + league::packetArchiveName(1, seconds, hundredths), "waiting");
    if (++hundredths == 100) hundredths = 0, ++seconds;
  }
  league.door.writeFile("OUT/ZAB_KS_M.5", "a message for five");
  league.door.run([] { league::makeOutbound(league::kMessagesOnly); });
  EXPECT_NE(league.shown().find("Packet for BBS 1 not sent: 100 packet names in OUTBOUND\\ are all taken"),
            std::string::npos)
      << league.shown();
  EXPECT_NE(league.door.readFile("ZAB1.LOG").find("Packet for BBS 1 not sent"), std::string::npos);
  // The taken names all start with KS01, so the copy for BBS 5 finds its first name free; one
  // failed partner doesn't hold up the other.
  EXPECT_EQ(league.files("netmail").size(), 1u);  // the other partner's copy went
}

}  // namespace
