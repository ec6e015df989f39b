// Packet faults a member could cause or a sysop could meet: refusals that flood or vanish from
// the log, leftovers in IN\, packets packed for nobody, attached paths the subject cannot hold,
// a full PLAYER.DAT, and control bytes of handles on the sysop's console.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "league/inbound.h"
#include "league/league_door.h"
#include "league/outbound.h"
#include "league/routing_record.h"
#include "platform/archive_maker.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

using P = LeagueDoor;

int countIn(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PacketFaults : public testing::Test {
 protected:
  void processInbound() {
    league.door.run([] { league::processInbound(); });
  }
  std::string log() const { return league.door.readFile("ZAB1.LOG"); }
  LeagueDoor league;
};

// The coordinator's packet was read twice, and each refusal logged each time; now once, and
// past ten names as a count.
TEST_F(PacketFaults, RefusalsAreLoggedOnceAndManyAsACount) {
  ZipEntries entries = {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_R.DAT", routingRecordImage(1)}};
  for (int i = 0; i < 25; ++i) entries.push_back({"sub/ZAB_KS_" + std::to_string(i) + ".DAT", "x"});
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS031111.001"), entries));
  processInbound();
  EXPECT_EQ(countIn(log(), "Refused entry \""), 10) << log();
  EXPECT_EQ(countIn(log(), "Refused entry \"sub/ZAB_KS_0.DAT\""), 1);
  EXPECT_EQ(countIn(log(), "Refused 15 more entries of KS031111.001"), 1);
  EXPECT_NE(league.shown().find("25 entries of KS031111.001 refused"), std::string::npos);
}

TEST_F(PacketFaults, AnEncryptedPlayerFileIsRefusedAndLogged) {
  const std::string path = league.door.path("inbound/KS051111.001");
  const std::string players = P::images({P::player("Fay", "Fay Five", 5, 1, 50)});
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_TRUE(za);
  const std::string from = "1:1/5\r\n";
  zip_file_add(za, "FROMBBS.DAT", zip_source_buffer(za, from.data(), from.size(), 0), 0);
  const zip_int64_t at = zip_file_add(za, "ZAB_KS_P.DAT", zip_source_buffer(za, players.data(), players.size(), 0), 0);
  ASSERT_GE(at, 0);
  ASSERT_EQ(zip_file_set_encryption(za, static_cast<zip_uint64_t>(at), ZIP_EM_TRAD_PKWARE, "secret"), 0);
  ASSERT_EQ(zip_close(za), 0);
  processInbound();
  EXPECT_TRUE(league.storedPlayers().empty());
  EXPECT_EQ(countIn(log(), "Refused entry \"ZAB_KS_P.DAT\" of KS051111.001"), 1) << log();
}

// A player file that unpacks past the bound of one file (a zip bomb) is refused with a line.
TEST_F(PacketFaults, AnEntryPastTheBoundIsRefusedAndLogged) {
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS051111.001"),
                      {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_P.DAT", std::string((64u << 20) + 1, '\0')}}));
  processInbound();
  EXPECT_TRUE(league.storedPlayers().empty());
  EXPECT_EQ(countIn(log(), "Refused entry \"ZAB_KS_P.DAT\" of KS051111.001"), 1) << log();
}

TEST_F(PacketFaults, InHoldsOnlyWhatTheRunNeeds) {
  league.door.writeFile("IN/ZAB_KS_Q.DAT", "left by an earlier run");
  league.door.writeFile("IN/.ksunzip123456", "a cut-off unpacking");
  league.door.writeFile("IN/ZAB_KS_N.DAT", "a reset not yet carried out");
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS051111.001"),
                      {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_X.DAT", "x"}, {"ZAB_KS_M.5", "for five"},
                       {"ZAB_KS_R.DAT", routingRecordImage(5)}}));
  processInbound();
  const std::vector<std::string> left = league.files("IN");
  EXPECT_TRUE(left.empty()) << left.size() << " " << (left.empty() ? "" : left[0]);
  EXPECT_TRUE(league.logged("Removed 2 files left in IN\\ by earlier runs"));
}

// With no partner the files were packed and the archive deleted: those messages were lost.
TEST(PacketFaultsNoPartner, FilesForNobodyStayInOut) {
  LeagueDoor league("1:1/4");  // member 4 links with nobody
  for (const char* name : {"OUT/ZAB_KS_M.1", "OUT/ZAB_KS_M.4", "OUT/ZAB_KS_M.9"}) league.door.writeFile(name, "a message");
  league.door.run([] { league::makeOutbound(league::kWithPlayers); });
  const std::vector<std::string> out = league.files("OUT");
  for (const char* name : {"ZAB_KS_M.1", "ZAB_KS_M.4", "ZAB_KS_M.9"})
    EXPECT_NE(std::find(out.begin(), out.end(), name), out.end()) << name;
  EXPECT_TRUE(league.files("OUTBOUND").empty());
  EXPECT_TRUE(league.files("netmail").empty());
  EXPECT_TRUE(league.logged("No linked partner in INTERBBS.CFG: the packet's files stay in OUT\\"));
}

// A subject holds 71 characters: a longer path, cut, would have named another file.
TEST(PacketFaultsLongPath, APathTheSubjectCannotHoldIsRefusedWithItsResult) {
  LeagueDoor league;
  const std::string deep = league.door.path(std::string(60, 'd')) + "/";
  for (const char* dir : {"OUT", "OUTBOUND"}) fs::create_directories(deep + dir);
  league.door.run([&] {
    platform::setDoorDir(deep);
    platform::makeDirectory(deep + "OUT");
    league.door.writeFile(std::string(60, 'd') + "/OUT/ZAB_KS_M.1", "a message");
    league::makeOutbound(league::kMessagesOnly);
    platform::setDoorDir(league.door.dir());
  });
  EXPECT_EQ(league::lastLeagueResult, fidonet::kAttachPathTooLong);
  EXPECT_NE(league.shown().find("Packet path longer than the 71 characters a netmail subject holds"), std::string::npos);
  EXPECT_TRUE(league.files("netmail").empty());
}

TEST_F(PacketFaults, AFullPlayerFileIsSaidOnceWithTheCount) {
  std::string full;
  const PlayerRecord filler = P::player("Filler", "Filler", 3, 1, 1);
  const std::string one = P::image(filler, 0);
  full.reserve(one.size() * players::kMaxPlayers);
  for (int i = 0; i < players::kMaxPlayers; ++i) full += one;
  league.door.writeFile("PLAYER.DAT", full);
  std::vector<PlayerRecord> incoming;
  for (int i = 0; i < 5; ++i)
    incoming.push_back(P::player("New" + std::to_string(i), "New " + std::to_string(i), 5, 1, 5));
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS051111.001"),
                      {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_R.DAT", routingRecordImage(5)}, {"ZAB_KS_P.DAT", P::images(incoming)}}));
  processInbound();
  EXPECT_EQ(countIn(log(), "PLAYER.DAT is full"), 1) << log();
  EXPECT_TRUE(league.logged("PLAYER.DAT is full (32768 players at most): 5 league players not added"));
  EXPECT_EQ(countIn(league.shown(), "PLAYER.DAT is full"), 1);
}

// Handles come from other BBSs: a bell, a tab or a colour code in one reaches the console as
// the bulletins show it.
TEST_F(PacketFaults, HandlesReachTheConsoleWithoutTheirControlBytes) {
  league.door.writeFile("PLAYER.DAT", P::images({P::player("Be\alL\tX`bright red`", "Bell Tab", 3, 1, 5)}));
  league.door.run([] { league::makeOutbound(league::kWithPlayers); });
  const std::string sent = league.door.sent();
  EXPECT_EQ(sent.find('\a'), std::string::npos);
  EXPECT_EQ(sent.find('\t'), std::string::npos);
  EXPECT_NE(league.shown().find("Writing Be?lL?X'bright red''s Information"), std::string::npos) << league.shown();
}

}  // namespace
