// What a member of a signed league may change, tried through the program as the sysops' batch
// runs meet it: three BBSs (1 the coordinator and hub, 2 and 3 its members), each door signing
// with its own key; the mailer's part is a copy of each attached packet into the inbound
// directory of the BBS its netmail is addressed to. BBS 2 then turns dishonest: it signs, with
// its own key, packets that claim the players, the routing row and the room of others, and sends
// an old reset of the coordinator's again. Nothing it does not own changes anywhere.
#include <gtest/gtest.h>
#include <sodium.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"
#include "fidonet/netmail_message.h"
#include "league/packet_keys.h"
#include "league/packet_signature.h"
#include "league/reset_marker.h"
#include "league/routing_record.h"
#include "messages/message_record.h"
#include "platform/archive.h"
#include "players/player_file.h"
#include "players/player_record.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBbsCount = 3;

// Every BBS's key pair, made from a seed of its number.
std::string secretKey(int bbs) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  std::fill(std::begin(seed), std::end(seed), static_cast<unsigned char>(bbs));
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, seed);
  return std::string(reinterpret_cast<const char*>(sk), sizeof sk);
}

std::string publicKeyHex(int bbs) {
  league::PublicKey key{};
  const std::string sk = secretKey(bbs);
  std::copy(sk.begin() + 32, sk.end(), key.begin());
  return league::publicKeyText(key);
}

std::string leagueFile(bool checkForDupes) {
  std::string file;
  const char* names[] = {"", "Hub BBS", "Second BBS", "Third BBS"};
  for (int n = 1; n <= kBbsCount; ++n) {
    file += "LinkWith 1:1/" + std::to_string(n) + "\r\nLinkName " + names[n] + "\r\nLinkNumber " + std::to_string(n) +
            "\r\nLinkKey " + publicKeyHex(n) + "\r\n";
    if (n == 1) file += "LinkHost 2 3\r\n";
  }
  file += "CoordinatorKey " + publicKeyHex(1) + "\r\n";
  if (!checkForDupes) file += "Check_For_Dupes FALSE\r\n";
  return file;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class LeagueAuthority : public testing::Test {
 protected:
  void setUpLeague(bool checkForDupes) {
    ASSERT_GE(sodium_init(), 0);
    for (int n = 1; n <= kBbsCount; ++n) {
      DoorDir& dir = bbs_[n];
      fs::create_directories(dir.path + "netmail");
      fs::create_directories(dir.path + "inbound");
      dir.write("ZAB_KS.CFG", "LEAGUE 001\r\nThisBBSAddress 1:1/" + std::to_string(n) + "\r\nNETMAILDIR " + dir.path +
                                  "netmail/\r\nINBOUNDDIR " + dir.path + "inbound/\r\nLENGTH 30\r\n");
      dir.write("INTERBBS.CFG", leagueFile(checkForDupes));
      dir.write("ZAB_KS.KEY", secretKey(n));
      dir.write("ZAB_KS.PUB", "LinkKey " + publicKeyHex(n) + "\r\n");
      fs::permissions(dir.path + "ZAB_KS.KEY", fs::perms::owner_read | fs::perms::owner_write);
      dir.write("ZAB_KS_D.DAT", todayDateLine());  // the maintenance of today is done: runs do only their own part
    }
  }

  DoorDir& bbs(int n) { return bbs_[n]; }

  int run(int n, const std::string& mode) {
    DoorProcess door(DoorProcess::Channel::Socket, bbs(n).path, {mode});
    return door.wait(std::chrono::seconds(60));
  }

  // The mailer: every packet BBS from attached to a netmail goes into the inbound directory of
  // the BBS that netmail is addressed to. Returns how many went.
  int mailFrom(int from) {
    int delivered = 0;
    for (const auto& entry : fs::directory_iterator(bbs(from).path + "netmail")) {
      const std::string bytes = bbs(from).read("netmail/" + entry.path().filename().string());
      if (bytes.size() < kNetmailHeaderSize) continue;
      const NetmailHeader header = fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
      const fs::path packet(header.subject);
      fs::copy_file(packet, bbs(header.destNode).path + "inbound/" + packet.filename().string());
      fs::remove(packet);
      fs::remove(entry.path());
      ++delivered;
    }
    return delivered;
  }

  // One league day: both members' packets to the hub, the hub's own and what it passes on to
  // both members.
  void leagueDay() {
    for (int n : {2, 3}) {
      ASSERT_EQ(run(n, "MAINTAIN"), 0);
      mailFrom(n);
    }
    ASSERT_EQ(run(1, "MAINTAIN"), 0);
    mailFrom(1);
    for (int n : {2, 3}) {
      ASSERT_EQ(run(n, "INBOUND"), 0);
      mailFrom(n);
    }
  }

  // What BBS 2 signs with its own key and mails to the hub.
  void dishonestPacket(const std::string& name, std::vector<platform::ArchiveEntry> entries, std::int64_t madeAt,
                       int maker = 2, std::uint32_t tournament = 0) {
    league::KeyPair keys;
    const std::string sk = secretKey(2);
    std::copy(sk.begin(), sk.end(), keys.secretKey.data());
    std::copy(sk.begin() + 32, sk.end(), keys.publicKey.begin());
    entries.push_back(league::signPacket(entries, "001", maker, madeAt, keys, tournament));
    entries.push_back({"FROMBBS.DAT", "1:1/2\r\n"});
    ASSERT_TRUE(platform::archiveAddEntries(bbs(1).path + "inbound/" + name, entries));
  }

  std::map<std::string, PlayerRecord> playersOf(int n) {
    std::map<std::string, PlayerRecord> byName;
    for (const PlayerRecord& r : storedPlayers(bbs(n)))
      if (std::string(r.handle) != "Deleted") byName[std::string(r.userName) + "@" + std::to_string(r.homeBbs)] = r;
    return byName;
  }

  DoorDir bbs_[kBbsCount + 1];
};

TEST_F(LeagueAuthority, AMemberSigningWithItsOwnKeyChangesOnlyWhatItOwns) {
  ASSERT_NO_FATAL_FAILURE(setUpLeague(true));
  bbs(1).write("PLAYER.DAT", playerImage({"Alice", "Alice Adams", 1, 5000, 0, 1}));
  bbs(2).write("PLAYER.DAT", playerImage({"Bob", "Bob Brown", 2, 3000, 0, 1}));
  bbs(3).write("PLAYER.DAT", playerImage({"Carol", "Carol Clark", 3, 4000, 0, 1}));
  ASSERT_NO_FATAL_FAILURE(leagueDay());
  for (int n = 1; n <= kBbsCount; ++n) ASSERT_EQ(playersOf(n).size(), 3u) << n;
  const std::string routeRowOfThree = bbs(1).read("ROUTEINF.DAT").substr(3 * kRoutingRecordSize, kRoutingRecordSize);

  // Signed by 2 alone: Carol and Alice taken over, Carol deleted, 3's routing row, and more
  // players of its own than its share of PLAYER.DAT.
  std::string claims = playerImage({"Carol", "Carol Clark", 2, 1, 0, 32767}) +
                       playerImage({"Alice", "ALICE ADAMS", 2, 99999999, 0, 32767}) +
                       playerImage({"Deleted", "carol clark", 2, 0, 0, 32767});
  constexpr int kFlood = 33000;
  for (int i = 0; i < kFlood; ++i) {
    const std::string name = "Flood " + std::to_string(i);
    claims += playerImage({name.c_str(), name.c_str(), 2, 1, 0, 1});
  }
  RoutingRecord forged{};
  forged.origin = 3;
  forged.created = 499731 * 60;
  std::uint8_t route[kRoutingRecordSize];
  league::encodeRoutingRecord(forged, route);
  ASSERT_NO_FATAL_FAILURE(dishonestPacket(
      "KS010001.001", {{"ZAB_KS_P.DAT", claims}, {"ZAB_KS_R.DAT", std::string(reinterpret_cast<char*>(route), sizeof route)}},
      static_cast<std::int64_t>(std::time(nullptr)) * 1000 + 60000));
  ASSERT_EQ(run(1, "INBOUND"), 0);
  mailFrom(1);
  ASSERT_EQ(run(3, "INBOUND"), 0);

  const int share = players::kMaxPlayers / kBbsCount;
  for (int n : {1, 3}) {
    SCOPED_TRACE("BBS " + std::to_string(n));
    const std::map<std::string, PlayerRecord> stored = playersOf(n);
    ASSERT_TRUE(stored.count("Carol Clark@3"));
    EXPECT_EQ(stored.at("Carol Clark@3").wealth, 4000u);
    ASSERT_TRUE(stored.count("Alice Adams@1"));
    EXPECT_EQ(stored.at("Alice Adams@1").wealth, 5000u);
    EXPECT_FALSE(stored.count("Carol Clark@2"));
    EXPECT_FALSE(stored.count("ALICE ADAMS@2"));
    int ofTwo = 0;
    for (const auto& [key, record] : stored) ofTwo += record.homeBbs == 2;
    EXPECT_LE(ofTwo, share);
    EXPECT_LT(storedPlayers(bbs(n)).size(), static_cast<std::size_t>(players::kMaxPlayers));
    const std::string log = bbs(n).read("ZAB1.LOG");
    EXPECT_NE(log.find("Routing record refused: it names BBS 3, the packet was made by BBS 2"), std::string::npos);
  }
  EXPECT_EQ(bbs(1).read("ROUTEINF.DAT").substr(3 * kRoutingRecordSize, kRoutingRecordSize), routeRowOfThree);

  // Carol still plays at her own BBS.
  writeNodeDropFile(bbs(3), 1, "Carol Clark");
  const std::unique_ptr<DoorProcess> carol = callNode(bbs(3), 1);
  ASSERT_TRUE(carol->waitFor("Which: ", std::chrono::seconds(20))) << carol->output();
  EXPECT_EQ(carol->output().find("Second BBS"), std::string::npos);
  carol->hangUp();
  EXPECT_EQ(carol->wait(), 0);
}

TEST_F(LeagueAuthority, TwoJohnSmithsStayTwoAndADayDeliveredOutOfOrderIsTakenWhole) {
  ASSERT_NO_FATAL_FAILURE(setUpLeague(false));  // Check_For_Dupes off: one name may play on two BBSs
  bbs(1).write("PLAYER.DAT", playerImage({"Alice", "Alice Adams", 1, 5000, 0, 1}));
  bbs(2).write("PLAYER.DAT", playerImage({"Johnny", "John Smith", 2, 100, 0, 1}));
  bbs(3).write("PLAYER.DAT", playerImage({"JS", "John Smith", 3, 200, 0, 1}));
  for (int day = 0; day < 7; ++day) ASSERT_NO_FATAL_FAILURE(leagueDay()) << "day " << day;
  for (int n = 1; n <= kBbsCount; ++n) {
    SCOPED_TRACE("BBS " + std::to_string(n));
    const std::map<std::string, PlayerRecord> stored = playersOf(n);
    ASSERT_TRUE(stored.count("John Smith@2") && stored.count("John Smith@3"));
    EXPECT_EQ(stored.at("John Smith@2").wealth, 100u);
    EXPECT_EQ(stored.at("John Smith@3").wealth, 200u);
    EXPECT_EQ(stored.size(), 3u);
  }

  // BBS 2's next two days, the first held back a night by the mailer.
  const std::string dir = bbs(2).path;
  auto dayAtTwo = [&](std::uint32_t wealth, int lastDay, const char* body) {
    bbs(2).write("PLAYER.DAT", playerImage({"Johnny", "John Smith", 2, wealth, 0, lastDay}));
    bbs(2).write("OUT/ZAB_KS_M.1", messages::encodeOutboundMessage(
                                        outboundMessage({"Alice", "Alice Adams"}, {"Johnny", "John Smith", 2}, body)));
    ASSERT_EQ(run(2, "MAINTAIN"), 0);
    ASSERT_EQ(mailFrom(2), 1);
  };
  fs::create_directories(dir + "held");
  ASSERT_NO_FATAL_FAILURE(dayAtTwo(300, 8, "First day's note.\r\n"));
  for (const auto& entry : fs::directory_iterator(bbs(1).path + "inbound"))
    fs::rename(entry.path(), dir + "held/" + entry.path().filename().string());
  ASSERT_NO_FATAL_FAILURE(dayAtTwo(700, 9, "Second day's note.\r\n"));
  ASSERT_EQ(run(1, "INBOUND"), 0);
  for (const auto& entry : fs::directory_iterator(dir + "held"))
    fs::rename(entry.path(), bbs(1).path + "inbound/" + entry.path().filename().string());
  ASSERT_EQ(run(1, "INBOUND"), 0);
  mailFrom(1);
  ASSERT_EQ(run(3, "INBOUND"), 0);

  for (int n : {1, 3}) EXPECT_EQ(playersOf(n).at("John Smith@2").wealth, 700u) << n;
  const std::string mail = bbs(1).read("0.MSG");
  EXPECT_EQ(occurrences(mail, "First day's note."), 1u) << mail;
  EXPECT_EQ(occurrences(mail, "Second day's note."), 1u) << mail;
}

TEST_F(LeagueAuthority, TheCoordinatorsResetGoesThroughOnceAndItsReplayResetsNothingAfterSigntimeIsLost) {
  ASSERT_NO_FATAL_FAILURE(setUpLeague(true));
  bbs(1).write("PLAYER.DAT", playerImage({"Alice", "Alice Adams", 1, 5000, 0, 1}));
  bbs(3).write("PLAYER.DAT", playerImage({"Carol", "Carol Clark", 3, 4000, 0, 1}));
  ASSERT_NO_FATAL_FAILURE(leagueDay());
  {
    DoorProcess reset(DoorProcess::Channel::Pty, bbs(1).path, {"RESET"});
    ASSERT_TRUE(reset.waitFor("Are you sure you want to reset the league (y/N)? ")) << reset.output();
    reset.send("Y");
    ASSERT_EQ(reset.wait(std::chrono::seconds(30)), 0) << reset.output();
  }
  ASSERT_EQ(mailFrom(1), 2);
  std::string kept;  // what BBS 2 keeps of the reset, to send again
  for (const auto& entry : fs::directory_iterator(bbs(2).path + "inbound")) kept = bbs(2).read("inbound/" + entry.path().filename().string());
  ASSERT_FALSE(kept.empty());
  for (int n : {2, 3}) {
    ASSERT_EQ(run(n, "INBOUND"), 0);
    EXPECT_NE(bbs(n).read("ZAB1.LOG").find("Game Reset from remote system"), std::string::npos) << n;
    EXPECT_EQ(bbs(n).read("TOURNEY.DAT"), "1\r\n") << n;
  }
  EXPECT_EQ(bbs(1).read("TOURNEY.DAT"), "1\r\n");

  // The new tournament runs on every BBS.
  bbs(3).write("PLAYER.DAT", playerImage({"Carol", "Carol Clark", 3, 10, 0, 1}));
  ASSERT_NO_FATAL_FAILURE(leagueDay());
  for (int n = 1; n <= kBbsCount; ++n) EXPECT_TRUE(playersOf(n).count("Carol Clark@3")) << n;

  // BBS 3 loses SIGNTIME.DAT (a restore, a moved directory); BBS 2 sends it the old reset.
  fs::remove(bbs(3).path + "SIGNTIME.DAT");
  const std::string dayBefore = bbs(3).read("CURRENT.DAY");
  bbs(3).write("inbound/KS030001.001", kept);
  ASSERT_EQ(run(3, "INBOUND"), 0);
  EXPECT_TRUE(playersOf(3).count("Carol Clark@3"));
  EXPECT_EQ(bbs(3).read("CURRENT.DAY"), dayBefore);
  EXPECT_EQ(occurrences(bbs(3).read("ZAB1.LOG"), "Game Reset from remote system"), 1u);
  EXPECT_NE(bbs(3).read("ZAB1.LOG").find("it belongs to tournament 0; this BBS is in tournament 1"), std::string::npos);
}

}  // namespace
