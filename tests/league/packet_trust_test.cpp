// Signed league packets: the signature codec, and what a member takes from a packet by who made
// it, in a league with keys and in one without.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "league/accepted_packets.h"
#include "league/inbound.h"
#include "league/league_door.h"
#include "league/packet_keys.h"
#include "league/packet_signature.h"
#include "league/packet_trust.h"
#include "league/reset_marker.h"
#include "league/routing_record.h"
#include "league/seeded_keys.h"
#include "messages/message_record.h"
#include "platform/archive_maker.h"

namespace fs = std::filesystem;

namespace {

using P = LeagueDoor;

// Keeps the order and the spelling of the names, so the cases below that change either one reach
// the verifier as written.
std::vector<platform::ArchiveEntry> asEntries(const ZipEntries& entries) {
  std::vector<platform::ArchiveEntry> out;
  for (const auto& [name, bytes] : entries) out.push_back({name, bytes});
  return out;
}

std::string players(const std::vector<PlayerRecord>& records) { return P::images(records); }

// One signature is made over one set of entries and then set beside altered sets, keys, leagues
// and claims. Nothing is signed anew until the tournament part at the end, so each refusal comes
// from the one thing that was changed.
TEST(PacketSignature, CoversEveryEntryButTheLastHopsAndNamesItsMakerAndTime) {
  const league::KeyPair five = seededKeys(5), other = seededKeys(6);
  const ZipEntries packet = {{"ZAB_KS_P.DAT", "players"}, {"ZAB_KS_R.DAT", "route"}, {"FROMBBS.DAT", "1:1/5\r\n"}};
  const platform::ArchiveEntry signature = league::signPacket(asEntries(packet), "001", 5, 1000, five);
  EXPECT_EQ(signature.name, "ZAB_KS.SIG");
  EXPECT_EQ(signature.bytes.size(), league::kSignatureEntryBytes);

  // Adds the same signature entry to whatever entries are given. It was made before it could be
  // part of the packet, so the verifier has to leave it out when it works out what was signed.
  auto signedWith = [&](ZipEntries entries) {
    std::vector<platform::ArchiveEntry> all = asEntries(entries);
    all.push_back(signature);
    return all;
  };
  const std::optional<league::PacketSignature> found = league::findSignature(signedWith(packet));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->maker, 5);
  EXPECT_EQ(found->madeAt, 1000);

  struct Case {
    const char* what;
    ZipEntries entries;
    bool valid;
  };
  // FROMBBS.DAT may change, as each hop writes its own, or be missing altogether, as in the third
  // case. A repeated name is refused even when its bytes are the same and only its case differs:
  // otherwise it would be open which of the two entries was the signed one.
  const Case cases[] = {
      {"as made", packet, true},
      {"another last hop", {{"ZAB_KS_P.DAT", "players"}, {"ZAB_KS_R.DAT", "route"}, {"FROMBBS.DAT", "1:1/1\r\n"}}, true},
      {"entries in another order, names in another case", {{"zab_ks_r.dat", "route"}, {"ZAB_KS_P.DAT", "players"}}, true},
      {"a content changed", {{"ZAB_KS_P.DAT", "playerz"}, {"ZAB_KS_R.DAT", "route"}}, false},
      {"an entry renamed", {{"ZAB_KS_P.DAT", "players"}, {"ZAB_KS_M.3", "route"}}, false},
      {"an entry added", {{"ZAB_KS_P.DAT", "players"}, {"ZAB_KS_R.DAT", "route"}, {"INTERBBS.CFG", "x"}}, false},
      {"an entry taken out", {{"ZAB_KS_P.DAT", "players"}}, false},
      {"a name twice", {{"ZAB_KS_P.DAT", "players"}, {"ZAB_KS_R.DAT", "route"}, {"zab_ks_p.dat", "players"}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(league::verifyPacket(signedWith(c.entries), "001", *found, five.publicKey), c.valid) << c.what;

  EXPECT_FALSE(league::verifyPacket(signedWith(packet), "001", *found, other.publicKey)) << "another BBS's key";
  EXPECT_FALSE(league::verifyPacket(signedWith(packet), "002", *found, five.publicKey)) << "another league";
  // Each claim keeps the real signature and alters one field: maker 5 to 1, time 1000 to 2000,
  // tournament 0 to 1. All three are therefore under the signature and cannot be edited in a
  // packet on its way.
  for (league::PacketSignature claimed : {league::PacketSignature{1, 1000, 0, found->signature},
                                          league::PacketSignature{5, 2000, 0, found->signature},
                                          league::PacketSignature{5, 1000, 1, found->signature}})
    EXPECT_FALSE(league::verifyPacket(signedWith(packet), "001", claimed, five.publicKey))
        << "maker, time or tournament changed";

  // A later tournament's packet names it, and the name is signed too.
  std::vector<platform::ArchiveEntry> later = asEntries(packet);
  // The last argument is the tournament; the calls above leave it out and sign for tournament 0.
  later.push_back(league::signPacket(asEntries(packet), "001", 5, 1000, five, 3));
  const std::optional<league::PacketSignature> inThree = league::findSignature(later);
  ASSERT_TRUE(inThree);
  EXPECT_EQ(inThree->tournament, 3u);
  EXPECT_TRUE(league::verifyPacket(later, "001", *inThree, five.publicKey));
  league::PacketSignature moved = *inThree;
  moved.tournament = 4;
  EXPECT_FALSE(league::verifyPacket(later, "001", moved, five.publicKey));
}

// Member 3 of the five-member league, with the coordinator's key pinned and member 5's key named
// in 5's block.
class SignedLeague : public testing::Test {
 protected:
  // The text from leagueFile() is a temporary that lives until the door has been constructed, so
  // the pointer is good for the constructor's use of it.
  SignedLeague() : league("1:1/3", leagueFile().c_str()) {}

  // Pins the coordinator's key and adds a sixth member with a key. Member 4 is left without one,
  // which the test of unknown makers needs.
  static std::string leagueFile() {
    return std::string(kLeagueFile) + "CoordinatorKey " + league::publicKeyText(seededKeys(1).publicKey) + "\r\n" +
           "LinkWith 1:1/6\r\nLinkNumber 6\r\nLinkKey " + league::publicKeyText(seededKeys(6).publicKey) + "\r\n";
  }
  // 5's block has its key once the coordinator's file says so.
  void SetUp() override {
    std::string file = league.door.readFile("INTERBBS.CFG");
    const std::string block = "LinkWith 1:1/5\r\nLinkName Five BBS\r\nLinkNumber 5\r\n";
    // The block must stand in the file exactly as spelled above; if find misses it, replace throws
    // and the test fails here. The file has to be read again afterwards, because the door was set
    // up before 5's key was in it.
    file.replace(file.find(block), block.size(), block + "LinkKey " + league::publicKeyText(seededKeys(5).publicKey) + "\r\n");
    league.door.writeFile("INTERBBS.CFG", file);
    league::readLeagueConfig();
    ASSERT_EQ(league::ownNumber, 3);
  }

  // A packet made by maker at madeAt, signed with signer's key (a forger signs with its own).
  void signedPacket(const std::string& name, const ZipEntries& entries, int maker, std::int64_t madeAt,
                    unsigned char signer) {
    // The signature is made over the entries alone and added after them. Maker and signer are
    // separate so that a test can claim one BBS and sign as another: maker 1 with signer 5 is a
    // forgery. The league "001" has to be this door's own, or no packet would verify.
    ZipEntries all = entries;
    const platform::ArchiveEntry signature =
        league::signPacket(asEntries(entries), "001", maker, madeAt, seededKeys(signer));
    all.push_back({signature.name, signature.bytes});
    ASSERT_TRUE(makeZip(league.door.path("inbound/" + name), all));
  }
  void processInbound() {
    league.door.run([] { league::processInbound(); });
  }
  static std::string marker() { return league::resetMarkerBytes(); }

  LeagueDoor league;
};

// The packet is correctly signed by 5, so it is taken, and the limits are then applied record by
// record and message by message. A valid signature lets a member speak for its own players and for
// nobody else's.
TEST_F(SignedLeague, AMembersPacketChangesOnlyItsOwnPlayersAndCarriesOnlyItsOwnPlayersMessages) {
  league.door.writeFile("PLAYER.DAT", players({P::player("Cy", "Cy Three", 3, 1, 30), P::player("Hal", "Hal One", 1, 1, 10)}));
  messages::OutboundMessage own{}, claimed{};
  // Both messages go to the same player and differ in body and sender's home only, so the home BBS
  // alone decides which one is delivered.
  for (messages::OutboundMessage* m : {&own, &claimed}) {
    setRecordString(m->addresseeHandle, sizeof m->addresseeHandle, "Cy");
    setRecordString(m->addresseeUserName, sizeof m->addresseeUserName, "Cy Three");
    m->header = messages::emptyMessageHeader();
  }
  own.header.senderHomeBbs = 5;
  own.body = "from five";
  claimed.header.senderHomeBbs = 1;
  claimed.body = "claims to be from one";
  signedPacket("KS035555.001",
               {{"FROMBBS.DAT", "1:1/5\r\n"},
                {"ZAB_KS_R.DAT", routingRecordImage(5)},
                {"ZAB_KS_P.DAT", players({P::player("Fay", "Fay Five", 5, 2, 50), P::player("Hal", "Hal One", 1, 9, 999999),
                                          P::player("Cy", "Cy Three", 3, 9, 999999)})},
                {"ZAB_KS_M.3", messages::encodeOutboundMessage(own) + messages::encodeOutboundMessage(claimed)}},
               5, 1000, 5);
  processInbound();
  const std::vector<PlayerRecord> stored = league.storedPlayers();
  // Cy and Hal keep 30 and 10 instead of the 999999 the packet gives them, and Fay is added behind
  // them. Cy's record is dropped although Cy lives on this very BBS: home is compared with the
  // packet's maker, not with the receiver.
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].wealth, 30u);
  EXPECT_EQ(stored[1].wealth, 10u);
  EXPECT_STREQ(stored[2].handle, "Fay");
  EXPECT_TRUE(league.logged("2 player records whose home is another BBS dropped"));
  const std::string mail = league.door.readFile("0.MSG");
  EXPECT_NE(mail.find("from five"), std::string::npos);
  EXPECT_EQ(mail.find("claims to be from one"), std::string::npos);
  EXPECT_TRUE(league.logged("1 messages from players of other BBSs dropped"));
  EXPECT_EQ(league.files("OUTBOUND").size(), 1u);  // forwarded to 1, signature kept
}

TEST_F(SignedLeague, ForgedUnsignedAndUnknownPacketsAreRefusedWholeAndNotForwarded) {
  league.door.writeFile("PLAYER.DAT", players({P::player("Cy", "Cy Three", 3, 1, 30)}));
  const std::string ownFile = league.door.readFile("INTERBBS.CFG");
  // Holds everything that only the coordinator may send, a reset and a league file, along with a
  // player record. If any part of a refused packet were carried out, one of the checks after the
  // loop would show it.
  const ZipEntries takeover = {{"FROMBBS.DAT", "1:1/1\r\n"},
                               {"ZAB_KS_R.DAT", routingRecordImage(1)},
                               {"ZAB_KS_N.DAT", marker()},
                               {"INTERBBS.CFG", "LinkWith 1:1/5\r\nLinkNumber 1\r\n"},
                               {"ZAB_KS_P.DAT", players({P::player("Hal", "Hal One", 1, 9, 999999)})}};
  struct Case {
    const char* name;
    int maker;
    int signer;  // 0: unsigned
    const char* reason;
  };
  // The first claims to be the coordinator's but is signed by 5. The second has no signature. The
  // third is properly signed by 4, and that does not help: with no LinkKey for 4 in the league
  // file there is nothing to check it against.
  const Case cases[] = {
      {"KS031001.001", 1, 5, "refused (maker BBS 1, last hop BBS 1): its signature does not match"},
      {"KS031002.001", 1, 0, "refused (maker BBS 1, last hop BBS 1): it carries no valid signature"},
      {"KS031003.001", 4, 4, "refused (maker BBS 4, last hop BBS 1): INTERBBS.CFG has no LinkKey for its maker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.signer) signedPacket(c.name, takeover, c.maker, 5000, static_cast<unsigned char>(c.signer));
    else ASSERT_TRUE(makeZip(league.door.path(std::string("inbound/") + c.name), takeover));
    processInbound();
    EXPECT_TRUE(league.logged(std::string("Packet ") + c.name + " " + c.reason)) << league.door.readFile("ZAB1.LOG");
  }
  // The checks run after all three packets, so they cover what the packets did together. A refused
  // packet also leaves inbound, and so is not met again by the next run, and it leaves nothing
  // behind in IN or OUTBOUND.
  EXPECT_EQ(league.door.readFile("INTERBBS.CFG"), ownFile);
  ASSERT_EQ(league.storedPlayers().size(), 1u);
  EXPECT_FALSE(league.logged("Game Reset from remote system"));
  EXPECT_TRUE(league.files("inbound").empty());
  EXPECT_TRUE(league.files("OUTBOUND").empty());
  EXPECT_TRUE(league.files("IN").empty());
}

// FROMBBS.DAT names 5 as the last hop while 1 made and signed the packet. The right to reset the
// league and replace its file goes with the maker, whichever member passed the packet on.
TEST_F(SignedLeague, TheCoordinatorsResetAndFileCountEvenForwardedAndAReplayResetsNothing) {
  league.door.writeFile("PLAYER.DAT", players({P::player("Cy", "Cy Three", 3, 1, 30)}));
  // Sixty-four times the letter a is a well-formed key, so the new pin cannot be turned down for
  // its form; it has to lose because a pin is never taken from a packet.
  const std::string newFile = std::string(kLeagueFile) + "CoordinatorKey " + std::string(64, 'a') + "\r\n; new\r\n";
  const ZipEntries reset = {{"FROMBBS.DAT", "1:1/5\r\n"},
                            {"ZAB_KS_R.DAT", routingRecordImage(1)},
                            {"ZAB_KS_N.DAT", marker()},
                            {"INTERBBS.CFG", newFile}};
  signedPacket("KS037777.001", reset, 1, 9000, 1);
  processInbound();
  EXPECT_TRUE(league.logged("Game Reset from remote system"));
  EXPECT_FALSE(fs::exists(league.door.path("PLAYER.DAT")));
  // The file is the coordinator's, but the pin stays the one this sysop set.
  const std::string taken = league.door.readFile("INTERBBS.CFG");
  EXPECT_NE(taken.find("; new"), std::string::npos);
  EXPECT_EQ(taken.find(std::string(64, 'a')), std::string::npos);
  EXPECT_NE(taken.find("CoordinatorKey " + league::publicKeyText(seededKeys(1).publicKey)), std::string::npos);

  // The reset ended tournament 0 and put this BBS in tournament 1. That number is what the replays
  // below run into, as they were signed for 0.
  EXPECT_EQ(league.door.readFile("TOURNEY.DAT"), "1\r\n");

  // The same packet again, and an older one of the coordinator's: refused, also once this BBS
  // has lost what it took from whom; they belong to the tournament that ended.
  league.door.writeFile("PLAYER.DAT", players({P::player("Cy", "Cy Three", 3, 1, 30)}));
  // The log still holds the "Game Reset" line of the first run, which would spoil the check below
  // that no second reset took place.
  fs::remove(league.door.path("ZAB1.LOG"));
  fs::remove(league.door.path("SIGNTIME.DAT"));
  league::readLeagueConfig();
  // Time 9000 is that of the packet already taken and 8000 lies before it. With SIGNTIME.DAT gone
  // neither can be known by its time, so the tournament number alone must stop them.
  signedPacket("KS037777.001", reset, 1, 9000, 1);
  signedPacket("KS038888.001", reset, 1, 8000, 1);
  processInbound();
  EXPECT_TRUE(league.logged("Packet KS037777.001 refused (maker BBS 1, last hop BBS 5): it belongs to tournament 0; "
                            "this BBS is in tournament 1"));
  EXPECT_TRUE(league.logged("Packet KS038888.001 refused"));
  EXPECT_FALSE(league.logged("Game Reset from remote system"));
  EXPECT_TRUE(fs::exists(league.door.path("PLAYER.DAT")));
}

// By file name Gus's packet comes first, by signing time Fay's does (1000 before 2000). New
// players are added at the end, so Fay in the first place shows that the signing time decided.
TEST_F(SignedLeague, WaitingPacketsAreTakenInTheOrderTheirMakerSignedThem) {
  // The later packet has the earlier name: both are taken.
  const std::string fay = players({P::player("Fay", "Fay Five", 5, 2, 50)});
  const std::string gus = players({P::player("Gus", "Gus Five", 5, 2, 60)});
  signedPacket("KS030001.001", {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_P.DAT", gus}}, 5, 2000, 5);
  signedPacket("KS039999.001", {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_P.DAT", fay}}, 5, 1000, 5);
  processInbound();
  const std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_STREQ(stored[0].handle, "Fay");
  EXPECT_STREQ(stored[1].handle, "Gus");
}

// A message from a player of BBS 5 to Cy of this BBS, as a packet carries it.
std::string messageToCy(const std::string& body, bool damaged = false) {
  // The record starts out zeroed and the addressee is the Cy whom the tests put in PLAYER.DAT. The
  // sender's home is 5, so the message passes the home check in packets made by 5 and can fail
  // only for what a test does to it.
  messages::OutboundMessage m{};
  setRecordString(m.addresseeHandle, sizeof m.addresseeHandle, "Cy");
  setRecordString(m.addresseeUserName, sizeof m.addresseeUserName, "Cy Three");
  m.header = messages::emptyMessageHeader();
  m.header.senderHomeBbs = 5;
  m.body = body;
  std::string bytes = messages::encodeOutboundMessage(m);
  if (damaged) bytes.resize(bytes.size() - 2);  // its body cut short
  return bytes;
}

TEST_F(SignedLeague, PacketsDeliveredOutOfOrderAreTakenOnceEachAndTheNewestPlayerStays) {
  league.door.writeFile("PLAYER.DAT", players({P::player("Cy", "Cy Three", 3, 1, 30)}));
  // Makes one day's packet of 5: Fay as she stood that day and one message. Signing time, last day
  // and wealth are given separately, so an older state can arrive after a newer one.
  auto day = [&](const char* name, std::int64_t madeAt, int lastDay, std::uint32_t wealth, const char* body) {
    signedPacket(name,
                 {{"FROMBBS.DAT", "1:1/5\r\n"},
                  {"ZAB_KS_P.DAT", players({P::player("Fay", "Fay Five", 5, lastDay, wealth)})},
                  {"ZAB_KS_M.3", messageToCy(body)}},
                 5, madeAt, 5);
  };
  // Times are in milliseconds and 86400000 of them make a day: day two is 172800000 and day one,
  // sent after it, is 86400000.
  const std::int64_t dayTwo = 2 * 86400000LL;
  day("KS032222.001", dayTwo, 2, 50, "day two");
  processInbound();
  day("KS031111.001", dayTwo - 86400000LL, 1, 20, "day one");  // held back a night by the mailer
  processInbound();
  std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 2u);
  // The late packet is taken, but its record of Fay is older than the stored one, so her wealth
  // stays 50 and does not fall back to 20. Its message is not outdated by that and is still
  // delivered, as the counts below show.
  EXPECT_EQ(stored[1].wealth, 50u);
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(league.door.readFile("0.MSG"), "day two"), 1u);
  EXPECT_EQ(count(league.door.readFile("0.MSG"), "day one"), 1u);

  // A second copy (another hop passed it on too), and one older than the window: refused.
  day("KS031111.001", dayTwo - 86400000LL, 1, 20, "day one");
  // One millisecond beyond the window, so it is refused for its age. The packet before it lies
  // well inside the window and is refused because it was remembered; the two reasons are logged
  // apart.
  day("KS030000.001", dayTwo - league::kAcceptWindowMs - 1, 1, 10, "long ago");
  processInbound();
  EXPECT_TRUE(league.logged("Packet KS031111.001 refused (maker BBS 5, last hop BBS 5): it was taken before"));
  EXPECT_TRUE(league.logged("Packet KS030000.001 refused (maker BBS 5, last hop BBS 5): it is older than the packets "
                            "remembered from its maker (14 days)"));
  EXPECT_EQ(count(league.door.readFile("0.MSG"), "day one"), 1u);
  EXPECT_EQ(league.door.readFile("0.MSG").find("long ago"), std::string::npos);
  EXPECT_EQ(league.storedPlayers()[1].wealth, 50u);
}

// Two rules choose who gets a forwarded packet: not the last hop, and not the maker. With
// FROMBBS.DAT missing the signature still tells the maker, so the packet can travel on without
// returning to where it came from.
TEST_F(SignedLeague, AVerifiedPacketIsPassedOnWithoutFromBbsButNeverBackToItsMaker) {
  // 3 links with 1 and 5. Without FROMBBS.DAT a packet of 5 goes to 1, one of 1 to 5.
  signedPacket("KS035001.001", {{"ZAB_KS_P.DAT", players({P::player("Fay", "Fay Five", 5, 2, 50)})}}, 5, 1000, 5);
  processInbound();
  ASSERT_EQ(league.files("OUTBOUND").size(), 1u);
  // The two digits after KS are those of the BBS the packet goes to, so KS01 is the copy for the
  // coordinator and KS05 further down the one for member 5.
  EXPECT_EQ(league.files("OUTBOUND")[0].substr(0, 4), "KS01");
  // The forwarded copy is deleted so that the next count of one can only mean a new packet.
  fs::remove(league.door.path("OUTBOUND/" + league.files("OUTBOUND")[0]));
  signedPacket("KS031001.001", {{"ZAB_KS_M.5", "for five"}}, 1, 1000, 1);
  processInbound();
  ASSERT_EQ(league.files("OUTBOUND").size(), 1u);
  EXPECT_EQ(league.files("OUTBOUND")[0].substr(0, 4), "KS05");
  fs::remove(league.door.path("OUTBOUND/" + league.files("OUTBOUND")[0]));
  // Its FROMBBS.DAT naming 1 keeps a packet of 5 from 1 only; 5 made it, so nobody gets it.
  signedPacket("KS035002.001", {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_M.1", "for one"}}, 5, 2000, 5);
  processInbound();
  // Both links are ruled out, 1 as the last hop and 5 as the maker. Having nobody left to send to
  // is an ordinary end here and logs no complaint.
  EXPECT_TRUE(league.files("OUTBOUND").empty());
  EXPECT_FALSE(league.logged("Will not route"));
}

// The row offered first names 4 in a packet signed by 5. Were it stored, one member could rewrite
// the routes of another. The refusal comes before the table is even created, so ROUTEINF.DAT does
// not exist yet.
TEST_F(SignedLeague, ARoutingRowIsStoredOnlyUnderTheMakerOfItsPacket) {
  signedPacket("KS035001.001", {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_R.DAT", routingRecordImage(4)}}, 5, 1000, 5);
  processInbound();
  EXPECT_TRUE(league.logged("Routing record refused: it names BBS 4, the packet was made by BBS 5"));
  EXPECT_FALSE(fs::exists(league.door.path("ROUTEINF.DAT")));
  signedPacket("KS035002.001", {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_R.DAT", routingRecordImage(5)}}, 5, 2000, 5);
  processInbound();
  const std::string table = league.door.readFile("ROUTEINF.DAT");
  // The table has 257 rows, 0 to 256, each found at its BBS number times the record size. The size
  // is asserted first because the next line reads at row 5 through a bare pointer.
  ASSERT_EQ(table.size(), 257u * kRoutingRecordSize);
  EXPECT_EQ(league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(table.data()) + 5 * kRoutingRecordSize).origin, 5);
  // A row nobody has sent is filled with the character '0', not with null bytes; row 4 must still
  // look like that after the refused packet.
  EXPECT_EQ(table.substr(4 * kRoutingRecordSize, kRoutingRecordSize), std::string(kRoutingRecordSize, '0'));
}

TEST_F(SignedLeague, PacketsOfAnotherTournamentChangeNothingButTheCoordinatorsLaterOneCatchesUp) {
  league.door.writeFile("PLAYER.DAT", players({P::player("Cy", "Cy Three", 3, 1, 30)}));
  // Unlike signedPacket, this signs with the maker's own key throughout and sets the tournament,
  // so nothing but the tournament can be at fault in these packets.
  auto signedIn = [&](const std::string& name, const ZipEntries& entries, int maker, std::int64_t madeAt,
                      std::uint32_t tournament) {
    ZipEntries all = entries;
    const platform::ArchiveEntry signature = league::signPacket(asEntries(entries), "001", maker, madeAt,
                                                                seededKeys(static_cast<unsigned char>(maker)), tournament);
    all.push_back({signature.name, signature.bytes});
    ASSERT_TRUE(makeZip(league.door.path("inbound/" + name), all));
  };
  const ZipEntries fay = {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_P.DAT", players({P::player("Fay", "Fay Five", 5, 2, 50)})}};
  // This BBS is in tournament 0 and 5 signs for tournament 1. Only the coordinator's word can move
  // a BBS to a later tournament, so the packet is refused and Cy remains the one player.
  signedIn("KS035001.001", fay, 5, 1000, 1);  // a member cannot move the league on
  processInbound();
  EXPECT_TRUE(league.logged("it belongs to tournament 1; this BBS is in tournament 0"));
  EXPECT_EQ(league.storedPlayers().size(), 1u);

  // The coordinator is in tournament 2: the resets that ended 0 and 1 never came.
  signedIn("KS031001.001", {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_P.DAT", players({P::player("Hal", "Hal One", 1, 1, 10)})}},
           1, 2000, 2);
  processInbound();
  // The jump from 0 to 2 is made in one step. The reset has to come before the packet's own
  // contents are taken: the other way round Hal would be wiped out together with Cy.
  EXPECT_TRUE(league.logged("Game Reset: the coordinator's packets are of tournament 2, this BBS was in tournament 0"));
  EXPECT_EQ(league.door.readFile("TOURNEY.DAT"), "2\r\n");
  std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 1u);  // Cy went with the old tournament; Hal came with the new one
  EXPECT_STREQ(stored[0].handle, "Hal");

  // Both packets are newer than any taken from 5, so time cannot part them. The first is signed
  // for tournament 1 and refused, the second for 2 and taken, which leaves Hal and Fay.
  signedIn("KS035002.001", fay, 5, 3000, 1);  // older than the tournament now
  signedIn("KS035003.001", fay, 5, 4000, 2);
  processInbound();
  EXPECT_TRUE(league.logged("Packet KS035002.001 refused (maker BBS 5, last hop BBS 5): it belongs to tournament 1"));
  EXPECT_EQ(league.storedPlayers().size(), 2u);
}

// The reason in the log has to lead a sysop the right way. A packet of this BBS's own coming home
// is not called a forgery, and a message cut short is counted as damaged, not as one with a false
// sender.
TEST_F(SignedLeague, APacketOfThisBbsThatComesBackAndDamagedMessagesAreSaidForWhatTheyAre) {
  league.door.writeFile("PLAYER.DAT", players({P::player("Cy", "Cy Three", 3, 1, 30)}));
  signedPacket("KS033001.001", {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_M.3", messageToCy("mine")}}, 3, 1000, 3);
  signedPacket("KS035001.001", {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_M.3", messageToCy("cut", true)}}, 5, 1000, 5);
  processInbound();
  EXPECT_TRUE(league.logged("Packet KS033001.001 refused (maker BBS 3, last hop BBS 1): this BBS made it"));
  EXPECT_TRUE(league.logged("Packet KS035001.001 made by BBS 5: 1 damaged messages dropped"));
  EXPECT_FALSE(league.logged("messages from players of other BBSs dropped"));
}

// Each of the two packets goes to both partners, which makes four copies. Copies of one packet
// share its time, so the set must end with two values, and 0 among them would mean an unsigned
// copy. When the clock has not moved on, the second packet still needs a time of its own.
TEST_F(SignedLeague, OwnPacketsAreSignedWithTimesThatOnlyGrow) {
  league.door.writeFile("OUT/ZAB_KS_M.1", "a message");
  league.door.run([] { league::makeOutbound(league::kMessagesOnly); });
  league.door.writeFile("OUT/ZAB_KS_M.1", "another");
  league.door.run([] { league::makeOutbound(league::kMessagesOnly); });  // the same second on the clock
  std::set<std::int64_t> times;  // two copies of each packet, for 1 and for 5
  for (const std::string& copy : league.files("OUTBOUND"))
    times.insert(league::packetSigningTime(league.door.path("OUTBOUND/" + copy)));
  EXPECT_EQ(times.size(), 2u);
  EXPECT_EQ(times.count(0), 0u);
}

// A league without keys: the maker is the routing record's origin.
class UnsignedLeague : public testing::Test {
 protected:
  void processInbound() {
    league.door.run([] { league::processInbound(); });
  }
  LeagueDoor league;
};

// The two packets are mirror images. The first was made by 5 and came through 1, the second was
// made by 1 and came through 5. Without signatures the same rule holds as with them: the maker
// counts, not the last hop.
TEST_F(UnsignedLeague, APacketChangesOnlyItsMakersPlayersAndCoordinatorFilesComeOnlyFromTheCoordinator) {
  league.door.writeFile("PLAYER.DAT", players({P::player("Hal", "Hal One", 1, 1, 10)}));
  const std::string ownFile = league.door.readFile("INTERBBS.CFG");
  // Made by 5, forwarded by the coordinator: 5's players only, no league file.
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS031111.001"),
                      {{"FROMBBS.DAT", "1:1/1\r\n"},
                       {"ZAB_KS_R.DAT", routingRecordImage(5)},
                       {"INTERBBS.CFG", "LinkWith 1:1/9\r\n"},
                       {"ZAB_KS_P.DAT", players({P::player("Fay", "Fay Five", 5, 2, 50), P::player("Hal", "Hal One", 1, 9, 9999)})}}));
  processInbound();
  EXPECT_EQ(league.door.readFile("INTERBBS.CFG"), ownFile);
  std::vector<PlayerRecord> stored = league.storedPlayers();
  ASSERT_EQ(stored.size(), 2u);
  // Hal keeps 10 and not the 9999 of the packet, because its maker is 5 although it was handed
  // over by Hal's own BBS.
  EXPECT_EQ(stored[0].wealth, 10u);
  // Made by the coordinator, forwarded by 5: its file counts.
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS032222.001"),
                      {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_R.DAT", routingRecordImage(1)}, {"INTERBBS.CFG", ownFile + "; new\r\n"}}));
  processInbound();
  // There is no CoordinatorKey to carry over in this league, so the file is stored byte for byte
  // as it came.
  EXPECT_EQ(league.door.readFile("INTERBBS.CFG"), ownFile + "; new\r\n");
  // Said once a run.
  const std::string log = league.door.readFile("ZAB1.LOG");
  const std::string notice = "League unsigned";
  EXPECT_NE(log.find(notice), std::string::npos);
  // First and last position are the same only if the notice stands in the log once. The check
  // before it is needed, since a missing notice would make both npos and equal too.
  EXPECT_EQ(log.find(notice), log.rfind(notice));
}

}  // namespace
