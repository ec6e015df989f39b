// Inbound processing: the merge rules, the routing table, packets found and forwarded, the
// coordinator's files, the forced reset, and packets that are damaged or hostile.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "league/inbound.h"
#include "league/league_door.h"
#include "league/player_index.h"
#include "league/reset_marker.h"
#include "league/routing_record.h"
#include "league/tournament_end.h"
#include "platform/archive.h"
#include "platform/archive_maker.h"

namespace fs = std::filesystem;

namespace {

using P = LeagueDoor;

class Inbound : public testing::Test {
 protected:
  void incomingPlayers(const std::vector<PlayerRecord>& records) { league.incomingPlayers(records); }
  void merge() { league.mergeIncoming(); }
  static std::string routingImage(int origin, std::int32_t created) {
    RoutingRecord r{};
    std::snprintf(r.createdDate, sizeof r.createdDate, "07/01/26");
    std::snprintf(r.createdTime, sizeof r.createdTime, "12:00:00");
    std::snprintf(r.version, sizeof r.version, "1.20");
    r.created = created;
    r.origin = static_cast<std::int16_t>(origin);
    std::uint8_t bytes[kRoutingRecordSize];
    league::encodeRoutingRecord(r, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  // A packet in the inbound directory.
  void packet(const std::string& name, const ZipEntries& entries) {
    ASSERT_TRUE(makeZip(league.door.path("inbound/" + name), entries));
  }
  void processInbound() {
    league.door.run([] { league::processInbound(); });
  }

  LeagueDoor league;
};

TEST_F(Inbound, AnOlderCopyIsIgnoredAnEqualOrNewerOneReplacesTheRecordWhole) {
  struct Case {
    int incomingDay;
    bool replaced;
  };
  for (const Case c : {Case{4, false}, Case{5, true}, Case{6, true}}) {
    PlayerRecord local = P::player("Ann", "Ann Smith", 5, 5, 500);
    local.savedGame = 1;
    league.door.writeFile("PLAYER.DAT", P::images({P::player("Bob", "Bob Jones", 3, 5, 100), local}));
    PlayerRecord incoming = P::player("Annie", "ANN SMITH", 5, c.incomingDay, 777);
    incoming.gamesWon = 9;
    incoming.board.boardColumns[2][3] = 17;
    incomingPlayers({incoming});
    merge();
    const std::vector<PlayerRecord> stored = league.storedPlayers();
    ASSERT_EQ(stored.size(), 2u) << c.incomingDay;
    if (c.replaced) {
      PlayerRecord expected = incoming;
      expected.recordNo = 1;
      EXPECT_EQ(P::image(stored[1], 1), P::image(expected, 1)) << c.incomingDay;
      EXPECT_NE(league.shown().find("Success updating Annie's information"), std::string::npos);
    } else {
      EXPECT_EQ(P::image(stored[1], 1), P::image(local, 1)) << c.incomingDay;
      EXPECT_NE(league.shown().find("Old information for Annie ignored"), std::string::npos);
    }
    EXPECT_STREQ(stored[0].handle, "Bob");
    EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_P.DAT")));
  }
}

#ifndef _WIN32
// POSIX only (fork() and setrlimit() for a disk that fills up): tests/windows/posix_only_tests.cmake.
// A disk that takes no more bytes: the players that could not be stored stay in IN\ for the next
// run, which merges them again without doubling those that did get in.
TEST_F(Inbound, APacketWhosePlayersCouldNotBeWrittenStaysForTheNextRun) {
  league.door.writeFile("PLAYER.DAT", P::images({P::player("Ann", "Ann", 5, 1, 10)}));
  incomingPlayers({P::player("Ann", "Ann", 5, 2, 20), P::player("New", "New", 5, 2, 30)});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file may keep its size: the change of Ann fits, the new record does not.
    const rlimit limit{kPlayerRecordSize, kPlayerRecordSize};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    merge();
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_TRUE(fs::exists(league.door.path("IN/ZAB_KS_P.DAT")));
  EXPECT_EQ(league.door.readFile("PLAYER.DAT").size(), kPlayerRecordSize);

  merge();
  const std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].wealth, 20u);
  EXPECT_STREQ(stored[1].handle, "New");
  EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_P.DAT")));
}
#endif

TEST_F(Inbound, NewPlayersGoAfterTheLastRecordNeverIntoADeletedSlot) {
  league.door.writeFile("PLAYER.DAT", P::images({P::player("A", "a", 3, 1, 10), P::player("B", "b", 3, 1, 20),
                                                 P::player("Deleted", "c", 3, 1, 30), P::player("D", "d", 3, 1, 40),
                                                 P::player("E", "e", 3, 1, 50)}));
  const std::string before = league.door.readFile("PLAYER.DAT");
  // "c" is only in a deleted record, so it is a new player as well.
  incomingPlayers({P::player("New", "new", 5, 1, 5), P::player("See", "c", 5, 1, 6)});
  merge();
  const std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 7u);
  EXPECT_EQ(league.door.readFile("PLAYER.DAT").substr(0, before.size()), before);
  EXPECT_STREQ(stored[5].handle, "New");
  EXPECT_EQ(stored[5].recordNo, 5);
  EXPECT_STREQ(stored[6].handle, "See");
  EXPECT_EQ(stored[6].recordNo, 6);
}

TEST_F(Inbound, EachRecordMeetsTheListAsAFreshLoadWouldGiveIt) {
  // Two records of one name and home: the first match is the wealthier; among equal wealth the
  // later record. The merge's own changes move the order as a reload would.
  league.door.writeFile("PLAYER.DAT", P::images({P::player("Sam1", "Sam", 5, 1, 100), P::player("Sam2", "sam", 5, 1, 300),
                                                 P::player("Eve1", "Eve", 5, 1, 50), P::player("Eve2", "Eve", 5, 1, 50)}));
  incomingPlayers({
      P::player("SamA", "SAM", 5, 2, 10),   // replaces Sam2 (300), which then holds 10
      P::player("SamB", "sam", 5, 2, 20),   // now Sam1 (100) comes first
      P::player("EveA", "eve", 5, 2, 60),   // equal wealth: the later record, Eve2
      P::player("Zed", "Zed", 5, 2, 1),     // new, record 4
      P::player("Zed2", "ZED", 5, 2, 2),    // the record just added
  });
  merge();
  const std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_STREQ(stored[0].handle, "SamB");
  EXPECT_STREQ(stored[1].handle, "SamA");
  EXPECT_STREQ(stored[2].handle, "Eve1");
  EXPECT_STREQ(stored[3].handle, "EveA");
  EXPECT_STREQ(stored[4].handle, "Zed2");
  EXPECT_EQ(stored[4].recordNo, 4);
}

// A run that takes in many packets keeps its index of the players by name from one packet to the
// next, following its own changes; a player another node wrote into PLAYER.DAT meanwhile is
// found as a fresh load would find him.
TEST_F(Inbound, AKeptIndexFollowsTheMergesAndSeesWhatAnotherNodeWrote) {
  league.door.writeFile("PLAYER.DAT", P::images({P::player("Ann", "Ann", 3, 1, 10)}));
  league.door.run([&] {
    const league::PlayerIndexKeeper keeper;
    incomingPlayers({P::player("Bob", "Bob", 5, 1, 20)});  // new: record 1
    league::mergeInboundPlayers();
    incomingPlayers({P::player("Bob2", "bob", 5, 2, 30)});  // the player the last packet added
    league::mergeInboundPlayers();
    // Another node's merge adds Cy of BBS 5 meanwhile.
    std::ofstream(league.door.path("PLAYER.DAT"), std::ios::binary | std::ios::app) << P::image(P::player("Cy", "Cy", 5, 1, 5), 2);
    incomingPlayers({P::player("Cy2", "cy", 5, 2, 40)});
    league::mergeInboundPlayers();
  });
  const std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_STREQ(stored[0].handle, "Ann");
  EXPECT_STREQ(stored[1].handle, "Bob2");
  EXPECT_EQ(stored[1].recordNo, 1);
  EXPECT_STREQ(stored[2].handle, "Cy2");
  EXPECT_EQ(stored[2].recordNo, 2);
}

TEST_F(Inbound, DamagedFieldsAreStoredAsTheyComeAndListedSafely) {
  std::string image = P::image(P::player("x", "x", 5, 1, 1), 0);
  std::fill(image.begin(), image.begin() + 72, 'Z');  // handle and userName without a NUL
  image += "short tail";
  league.door.writeFile("IN/ZAB_KS_P.DAT", image);
  merge();
  ASSERT_EQ(league.storedPlayers().size(), 1u);
  EXPECT_EQ(league.door.readFile("PLAYER.DAT").substr(0, 72), std::string(72, 'Z'));
  players::loadPlayerList(players::kOrderWealth);
  ASSERT_EQ(players::playerList.size(), 1u);
  EXPECT_EQ(std::string(players::playerList[0].handle), std::string(20, 'Z'));
}

TEST_F(Inbound, RoutingRecordsLandAtTheirOriginsPlaceInTheTable) {
  league.door.clock().epochSeconds = 1782909296;
  league.door.writeFile("IN/ZAB_KS_R.DAT", routingImage(5, 1782909296 - 3725));
  league.door.run([] { league::readRoutingRecord(); });
  EXPECT_NE(league.shown().find("Origin Five BBS      Routing time 01:02 (hours:min)"), std::string::npos) << league.shown();
  EXPECT_NE(league.shown().find("Packet created on 07/01/26 at 12:00:00"), std::string::npos);
  EXPECT_NE(league.shown().find("Remote Version 1.20"), std::string::npos);
  EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_R.DAT")));
  const std::string table = league.door.readFile("ROUTEINF.DAT");
  ASSERT_EQ(table.size(), 257u * 40);
  EXPECT_EQ(table.substr(0, 200), std::string(200, '0'));
  EXPECT_EQ(table.substr(240, 16), std::string(16, '0'));
  const RoutingRecord stored = league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(table.data()) + 200);
  EXPECT_EQ(stored.origin, 5);
  EXPECT_EQ(stored.arrived, 1782909296);
  EXPECT_EQ(stored.routingSeconds, 3725);

  // A clock that runs behind the sender's gives a negative time, truncated toward zero.
  league.door.writeFile("IN/ZAB_KS_R.DAT", routingImage(1, 1782909296 + 3725));
  league.door.run([] { league::readRoutingRecord(); });
  EXPECT_NE(league.shown().find("Routing time -01:-02"), std::string::npos);
  EXPECT_EQ(league.door.readFile("ROUTEINF.DAT").size(), 257u * 40);
}

TEST_F(Inbound, ARoutingRecordFromOutsideTheTableWritesNothing) {
  for (int origin : {-1, 257, 30000}) {
    league.door.writeFile("IN/ZAB_KS_R.DAT", routingImage(origin, 0));
    league.door.run([] { league::readRoutingRecord(); });
    EXPECT_FALSE(fs::exists(league.door.path("ROUTEINF.DAT"))) << origin;
  }
  league.door.writeFile("ROUTEINF.DAT", std::string(257 * 40, '0'));
  league.door.writeFile("IN/ZAB_KS_R.DAT", routingImage(257, 0));
  league.door.run([] { league::readRoutingRecord(); });
  EXPECT_EQ(league.door.readFile("ROUTEINF.DAT"), std::string(257 * 40, '0'));
}

TEST_F(Inbound, APacketIsFoundInAnyCaseMergedForwardedAndRemoved) {
  packet("ks051234.001", {{"FROMBBS.DAT", "1:1/5\r\n"},
                          {"ZAB_KS_P.DAT", P::image(P::player("Far", "Far Away", 5, 1, 5), 0)},
                          {"ZAB_KS_R.DAT", routingImage(5, 0)}});
  packet("KS051234.002", {{"FROMBBS.DAT", "1:1/5\r\n"}});  // another league's
  processInbound();
  EXPECT_NE(league.shown().find("Processing inbound data from Five BBS"), std::string::npos);
  ASSERT_EQ(league.storedPlayers().size(), 1u);
  EXPECT_STREQ(league.storedPlayers()[0].handle, "Far");
  EXPECT_EQ(league.door.readFile("ROUTEINF.DAT").size(), 257u * 40);
  EXPECT_EQ(league.files("inbound"), std::vector<std::string>{"KS051234.002"});
  // Member 3 forwards what 5 sent to its other partner, 1, with its own FROMBBS.DAT inside.
  const std::vector<std::string> copies = league.files("OUTBOUND");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].substr(0, 4), "KS01");
  const std::string copy = league.door.path("OUTBOUND/" + copies[0]);
  platform::archiveExtract(copy, {"FROMBBS.DAT"}, {}, league.door.path("IN"));
  EXPECT_EQ(league.door.readFile("IN/FROMBBS.DAT"), "1:1/3\r\n");
  EXPECT_EQ(league.files("netmail"), std::vector<std::string>{"2.msg"});
}

TEST_F(Inbound, APacketWithoutFromBbsIsMergedButNotForwarded) {
  league.door.writeFile("FROMBBS.DAT", "1:1/5\r\n");  // an older one must not stand in for it
  packet("KS031234.001", {{"ZAB_KS_P.DAT", P::image(P::player("Far", "Far Away", 5, 1, 5), 0)},
                          {"ZAB_KS_R.DAT", routingImage(5, 0)}});
  processInbound();
  EXPECT_EQ(league.storedPlayers().size(), 1u);
  EXPECT_NE(league.shown().find("Will not route information without FROMBBS.DAT file."), std::string::npos);
  EXPECT_TRUE(league.files("OUTBOUND").empty());
  EXPECT_TRUE(league.files("inbound").empty());
}

TEST_F(Inbound, FromTheCoordinatorOnlyTheExchangeFilesReachTheDoorDirectory) {
  league.door.writeFile("PLAYER.DAT", P::images({P::player("Ann", "Ann", 3, 1, 1)}));
  const std::string players = league.door.readFile("PLAYER.DAT");
  packet("KS031234.001", {{"FROMBBS.DAT", "1:1/1\r\n"},
                          {"INTERBBS.CFG", "LinkWith 1:1/1\r\nLinkNumber 1\r\n"},
                          {"PLAYINFO.DAT", "info"},
                          {"ZAB_KS_M.5", "messages for five"},
                          {"ZAB_KS", "a program"},
                          {"ZAB_KS.EXE", "a program"},
                          {"PLAYER.DAT", "not our players"},
                          {"ZAB_KS_D.DAT", "01/01/99\r\n"},
                          {"ZAB_1.ANS", "a screen"},
                          {"ZAB_KS_M.EXE", "no message file"}});
  processInbound();
  EXPECT_EQ(league.door.readFile("INTERBBS.CFG"), "LinkWith 1:1/1\r\nLinkNumber 1\r\n");
  EXPECT_EQ(league.door.readFile("PLAYINFO.DAT"), "info");
  EXPECT_EQ(league.door.readFile("ZAB_KS_M.5"), "messages for five");
  EXPECT_EQ(league.door.readFile("PLAYER.DAT"), players);
  for (const char* name : {"ZAB_KS", "ZAB_KS.EXE", "ZAB_1.ANS", "ZAB_KS_M.EXE", "ZAB_KS_D.DAT"})
    EXPECT_FALSE(fs::exists(league.door.path(name))) << name;
  EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS.EXE")));
}

TEST(InboundCoordinator, NeverTakesALeagueFileFromAPacket) {
  LeagueDoor league("1:1/1");
  const std::string own = league.door.readFile("INTERBBS.CFG");
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS011234.001"),
                      {{"FROMBBS.DAT", "1:1/3\r\n"}, {"INTERBBS.CFG", "LinkWith 9:9/9\r\n"}}));
  league.door.run([] { league::processInbound(); });
  EXPECT_EQ(league.door.readFile("INTERBBS.CFG"), own);
}

TEST_F(Inbound, TheForcedResetIsCarriedOutOnceAfterAllPackets) {
  std::string marker;
  for (std::int16_t v : league::kResetMarker) {
    marker.push_back(static_cast<char>(v & 0xFF));
    marker.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  league.door.writeFile("PLAYER.DAT", P::images({P::player("Ann", "Ann", 3, 7, 100)}));
  league.door.writeFile("CURRENT.DAY", std::string("\x07\x00", 2));
  packet("KS031111.001", {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_N.DAT", marker}});
  packet("KS032222.001", {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_N.DAT", marker}});
  processInbound();
  EXPECT_EQ(countIn(league.shown(), "Forced reset message found"), 1);
  EXPECT_TRUE(league.logged("Game Reset from remote system"));
  EXPECT_EQ(doorSettings.tournamentLength, league::kForcedReset);
  EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_N.DAT")));
  EXPECT_FALSE(fs::exists(league.door.path("PLAYER.DAT")));  // the local game was reset
  EXPECT_EQ(league.door.readFile("CURRENT.DAY"), std::string("\x00\x00", 2));

  doorSettings.tournamentLength = 30;
  packet("KS033333.001", {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_N.DAT", "\x01\x02\x03\x04\x05\x06"}});
  processInbound();
  EXPECT_EQ(doorSettings.tournamentLength, 30);
  EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_N.DAT")));
  EXPECT_TRUE(league.logged("Reset marker of unknown content ignored"));
}

// Only a packet the coordinator made resets the game: the maker is the routing record's origin,
// which forwarding keeps; FROMBBS.DAT names only the last hop.
TEST_F(Inbound, OnlyAMarkerTheCoordinatorMadeResetsTheGame) {
  std::string marker;
  for (std::int16_t v : league::kResetMarker) {
    marker.push_back(static_cast<char>(v & 0xFF));
    marker.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  struct Case {
    const char* name;
    const char* lastHop;
    int maker;  // 0: no routing record in the packet
    bool resets;
  };
  const Case cases[] = {
      {"made by the coordinator, straight from it", "1:1/1\r\n", 1, true},
      {"made by the coordinator, forwarded by 5", "1:1/5\r\n", 1, true},
      {"no routing record, straight from the coordinator", "1:1/1\r\n", 0, true},
      {"made by member 5", "1:1/5\r\n", 5, false},
      {"made by member 5, forwarded by the coordinator", "1:1/1\r\n", 5, false},
      {"no routing record, from member 5", "1:1/5\r\n", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doorSettings.tournamentLength = 30;
    league.door.writeFile("PLAYER.DAT", P::images({P::player("Ann", "Ann", 3, 7, 100)}));
    ZipEntries entries = {{"FROMBBS.DAT", c.lastHop}, {"ZAB_KS_N.DAT", marker}};
    if (c.maker != 0) entries.push_back({"ZAB_KS_R.DAT", routingImage(c.maker, 0)});
    packet("KS031111.001", entries);
    processInbound();
    EXPECT_EQ(fs::exists(league.door.path("PLAYER.DAT")), !c.resets);
    EXPECT_EQ(league.logged("Reset marker ignored: packet made by BBS " + std::to_string(c.maker ? c.maker : 5)),
              !c.resets);
    EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_N.DAT")));
    fs::remove(league.door.path("ZAB1.LOG"));
  }
}

TEST_F(Inbound, DamagedAndHostilePacketsAreSkippedAndNothingLeavesTheDoor) {
  const std::string outside = fs::path(league.door.dir()).parent_path().parent_path().string() + "/";
  const std::string good = P::image(P::player("Far", "Far Away", 5, 1, 5), 0);
  league.door.writeFile("inbound/KS050001.001", "");
  league.door.writeFile("inbound/KS050002.001", "a netmail text, not an archive");
  ASSERT_TRUE(makeZip(league.door.path("whole.zip"), {{"ZAB_KS_P.DAT", std::string(9000, 'q')}}));
  const std::string whole = league.door.readFile("whole.zip");
  league.door.writeFile("inbound/KS050003.001", whole.substr(0, whole.size() / 2));
  const std::vector<std::string> hostile = {"../ZAB_KS_P.DAT", "/tmp/ZAB_KS_X.DAT", "IN/../../ZAB_KS_Y.DAT",
                                            "..\\ZAB_KS_Z.DAT", "C:ZAB_KS_W.DAT", "sub/ZAB_KS_V.DAT"};
  int n = 4;
  for (const std::string& name : hostile)
    packet("KS05000" + std::to_string(n++) + ".001", {{"FROMBBS.DAT", "1:1/5\r\n"}, {name, good}});
  packet("KS059999.001", {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_P.DAT", good}});  // the run goes on
  processInbound();

  EXPECT_EQ(league.storedPlayers().size(), 1u);  // only the last, sound packet's player
  for (const char* name : {"ZAB_KS_P.DAT", "ZAB_KS_X.DAT", "ZAB_KS_Y.DAT", "ZAB_KS_Z.DAT", "ZAB_KS_W.DAT"}) {
    EXPECT_FALSE(fs::exists(outside + name)) << name;
    EXPECT_FALSE(fs::exists(std::string("/tmp/") + name)) << name;
    EXPECT_FALSE(fs::exists(league.door.path(name))) << name;
  }
  EXPECT_FALSE(fs::exists(league.door.path("sub")));
  EXPECT_FALSE(fs::exists(league.door.path("IN/sub")));
  EXPECT_TRUE(league.logged("Skipping inbound file"));
  EXPECT_TRUE(league.logged("Refused entry \"../ZAB_KS_P.DAT\""));
  // Files that are no packet stay for the mailer (it may still be writing one).
  EXPECT_EQ(league.files("inbound"), (std::vector<std::string>{"KS050001.001", "KS050002.001", "KS050003.001"}));
}

}  // namespace

namespace {

// A mailer that receives a name already waiting keeps both, the second as KS031234.001.1;
// that copy is a packet too. A name with other letters after the dot is not.
TEST(InboundRenamed, APacketTheMailerRenamedIsTakenToo) {
  LeagueDoor league;
  for (const char* name : {"KS031234.001", "KS031234.001.1", "KS031234.001.12"}) {
    const std::string handle = std::string("P") + std::to_string(std::string(name).size());
    ASSERT_TRUE(makeZip(league.door.path(std::string("inbound/") + name),
                        {{"FROMBBS.DAT", "1:1/1\r\n"},
                         {"ZAB_KS_P.DAT", P::image(P::player(handle, handle + " Name", 1, 1, 10), 0)}}));
  }
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS031234.001.bak"), {{"FROMBBS.DAT", "1:1/1\r\n"}}));
  league.door.run([] { league::processInbound(); });
  EXPECT_EQ(league.storedPlayers().size(), 3u);
  EXPECT_EQ(league.files("inbound"), std::vector<std::string>{"KS031234.001.bak"});
}

}  // namespace
