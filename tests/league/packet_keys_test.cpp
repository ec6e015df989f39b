// This BBS's signing key: its text form, the pair made once and kept, and a pair that disagrees
// with itself, with ZAB_KS.PUB or with INTERBBS.CFG, which says what to mend and signs nothing.
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <functional>
#include <string>

#include "league/league_door.h"
#include "league/outbound.h"
#include "league/packet_keys.h"
#include "league/packet_trust.h"
#include "league/seeded_keys.h"

namespace fs = std::filesystem;

namespace {

// A public key is 32 bytes, so its text is 64 hex digits. Parsing has to forgive blanks around the
// key and capital letters, yet refuse 63 digits, 65 digits, 64 characters with one outside hex,
// and an empty text.
TEST(PacketKeys, PublicKeysReadAsTheyAreWritten) {
  const league::KeyPair keys = seededKeys(9);
  const std::string text = league::publicKeyText(keys.publicKey);
  EXPECT_EQ(text.size(), 64u);
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(league::parsePublicKey(" " + upper + "\t"), keys.publicKey);
  for (const std::string& bad : {text.substr(1), text + "0", text.substr(1) + "g", std::string()})
    EXPECT_FALSE(league::parsePublicKey(bad)) << bad;
}

TEST(PacketKeys, TheDoorMakesItsPairOnceKeepsTheSecretToItsOwnerAndShowsThePublicHalf) {
  LeagueDoor league;
  std::string line;
  league.door.run([&] { line = league::ownPublicKeyLine(); });
  // rfind with position 0 can match at the start of the line only, so this asks whether the line
  // begins with the keyword.
  ASSERT_EQ(line.rfind("LinkKey ", 0), 0u);
  const std::string secret = league.door.readFile("ZAB_KS.KEY");
  ASSERT_EQ(secret.size(), league::kSecretKeyBytes);
#ifndef _WIN32  // POSIX only: on Windows the door folder's access list says who reads it
  // The mask keeps the bits of group and others; the owner's own bits may be anything.
  EXPECT_EQ(fs::status(league.door.path("ZAB_KS.KEY")).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
#endif
  EXPECT_EQ(league.door.readFile("ZAB_KS.PUB"), line + "\r\n");
  EXPECT_NE(league.shown().find(line), std::string::npos);
  EXPECT_TRUE(league.logged("public key: " + line));

  // The next run reads the same pair; the secret shows nowhere.
  league::forgetOwnKeyPair();
  std::string again;
  league.door.run([&] { again = league::ownPublicKeyLine(); });
  EXPECT_EQ(again, line);
  EXPECT_EQ(league.door.readFile("ZAB_KS.KEY"), secret);
  // sodium_bin2hex writes two digits a byte and a closing null, hence the one extra byte, which
  // the resize below takes off again.
  std::string secretHex(2 * secret.size() + 1, '\0');
  sodium_bin2hex(secretHex.data(), secretHex.size(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  secretHex.resize(2 * secret.size());
  // libsodium keeps the seed in the first 32 bytes of an Ed25519 secret key and the public key in
  // the rest. The public half is meant to be shown, so only the seed is searched for, as 64 hex
  // digits and as raw bytes.
  for (const std::string& half : {secretHex.substr(0, 64), secret.substr(0, 32)}) {
    EXPECT_EQ(league.door.sent().find(half), std::string::npos);
    EXPECT_EQ(league.door.readFile("ZAB1.LOG").find(half), std::string::npos);
  }
}

// A door of the five-member league with CoordinatorKey pinned, its pair made and its own block
// naming its key (as the coordinator's sysop pastes it in): all as an honest sysop leaves it.
// Then a new run starts.
struct KeyedDoor {
  // The order matters: the pair must exist before the league file can name its key, and the pair
  // held in memory is forgotten last, so that whatever a test then does to the files on disk is
  // what the next run reads.
  explicit KeyedDoor(const std::string& address) : league(address) {
    league.door.run([this] { keyLine = league::ownPublicKeyLine(); });
    const bool coordinator = league::ownNumber == 1;
    // Dropping the 8 characters of "LinkKey " leaves the bare key, which the coordinator pins as
    // its own. A member pins the key of seed 1 instead.
    writeLeagueFile(keyLine, coordinator ? keyLine.substr(8) : league::publicKeyText(seededKeys(1).publicKey));
    league::forgetOwnKeyPair();
  }
  // The pair in memory is not part of this object and would outlive it; without this the next
  // test's door could meet the pair of this one.
  ~KeyedDoor() { league::forgetOwnKeyPair(); }

  // Starts from kLeagueFile each time, so a second call replaces the keys of the first instead of
  // adding to them. The own LinkNumber line must be in that text: if it is not found, replace
  // throws.
  void writeLeagueFile(const std::string& ownLine, const std::string& coordinatorKey) {
    std::string file = kLeagueFile;
    const std::string number = "LinkNumber " + std::to_string(league::ownNumber) + "\r\n";
    file.replace(file.find(number), number.size(), number + ownLine + "\r\n");
    league.door.writeFile("INTERBBS.CFG", file + "CoordinatorKey " + coordinatorKey + "\r\n");
    league::readLeagueConfig();
  }
  void changeKeyFile(const std::function<void(std::string&)>& change) {
    std::string key = league.door.readFile("ZAB_KS.KEY");
    change(key);
    league.door.writeFile("ZAB_KS.KEY", key);
  }
  // A run as the batch OUTBOUND starts it, with two packets to send.
  void runOutboundTwice() {
    // The check and both packets share one run, so a test can tell what is said once a run from
    // what is said for each packet.
    league.door.run([this] {
      league::checkOwnKeyPair();
      for (const char* message : {"a message", "another"}) {
        league.door.writeFile("OUT/ZAB_KS_M.1", message);
        league::makeOutbound(league::kMessagesOnly);
      }
    });
  }
  // A signing time of 0 stands for an unsigned packet; each comparison adds 0 or 1.
  int signedPackets() const {
    int count = 0;
    for (const std::string& packet : league.files("OUTBOUND"))
      count += league::packetSigningTime(league.door.path("OUTBOUND/" + packet)) != 0;
    return count;
  }

  LeagueDoor league;
  std::string keyLine;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The two addresses take both branches of KeyedDoor: member 3 pins another BBS's key, the
// coordinator its own. Each of the two packets leaves at least one copy, and every copy must be
// signed.
TEST(PacketKeys, AnHonestPairSignsForAMemberAndForTheCoordinator) {
  for (const char* address : {"1:1/3", "1:1/1"}) {
    SCOPED_TRACE(address);
    KeyedDoor keyed(address);
    keyed.runOutboundTwice();
    EXPECT_EQ(keyed.league.shown().find("ERROR"), std::string::npos) << keyed.league.shown();
    EXPECT_GE(keyed.league.files("OUTBOUND").size(), 2u);
    EXPECT_EQ(keyed.signedPackets(), static_cast<int>(keyed.league.files("OUTBOUND").size()));
  }
}

TEST(PacketKeys, APairThatDisagreesSaysWhatToMendOnceAndSignsNothing) {
  const std::string otherKey = league::publicKeyText(seededKeys(7).publicKey);
  const std::string damaged =
      "Restore it from a backup, or delete ZAB_KS.KEY and ZAB_KS.PUB to make a new pair and send its LinkKey line to "
      "the coordinator";
  const std::string sendLine = "Send the LinkKey line of ZAB_KS.PUB to the coordinator's sysop, or restore the key";
  struct Case {
    const char* what;
    const char* address;
    std::function<void(KeyedDoor&)> change;
    std::string problem;
    std::string fix;
    bool lineShown;  // the public key is still shown (the config editor's line)
  };
  // Byte 5 lies in the seed and byte 40 in the public half (bytes 32 to 63). The public half
  // follows from the seed, so one flipped bit on either side makes the two disagree. In the three
  // damaged cases no line is shown, since the key it would name cannot be relied on; in the others
  // the pair itself is whole.
  const Case cases[] = {
      {"a bit of the seed flipped", "1:1/3", [](KeyedDoor& k) { k.changeKeyFile([](std::string& key) { key[5] ^= 0x10; }); },
       "ZAB_KS.KEY is damaged", damaged, false},
      {"a bit of the public half flipped", "1:1/3",
       [](KeyedDoor& k) { k.changeKeyFile([](std::string& key) { key[40] ^= 0x01; }); }, "ZAB_KS.KEY is damaged", damaged,
       false},
      {"a byte short", "1:1/3", [](KeyedDoor& k) { k.changeKeyFile([](std::string& key) { key.pop_back(); }); },
       "ZAB_KS.KEY is damaged", damaged, false},
      {"another key in ZAB_KS.PUB", "1:1/3",
       [&](KeyedDoor& k) { k.league.door.writeFile("ZAB_KS.PUB", "LinkKey " + otherKey + "\r\n"); },
       "ZAB_KS.PUB does not match ZAB_KS.KEY", "Delete ZAB_KS.PUB and it is written again", true},
      {"another LinkKey in this BBS's block", "1:1/3",
       [&](KeyedDoor& k) { k.writeLeagueFile("LinkKey " + otherKey, league::publicKeyText(seededKeys(1).publicKey)); },
       "INTERBBS.CFG's LinkKey for this BBS does not match ZAB_KS.KEY", sendLine, true},
      {"another CoordinatorKey on the coordinator", "1:1/1",
       [&](KeyedDoor& k) { k.writeLeagueFile(k.keyLine, otherKey); },
       "INTERBBS.CFG's CoordinatorKey does not match ZAB_KS.KEY",
       "This BBS is the coordinator: set CoordinatorKey to the key of ZAB_KS.PUB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a door where everything agrees and then spoils one thing, so the
    // problem reported can come from that change alone.
    KeyedDoor keyed(c.address);
    c.change(keyed);
    keyed.runOutboundTwice();
    const std::string shown = keyed.league.shown();
    EXPECT_EQ(occurrences(shown, "ERROR: " + c.problem + "; packets go unsigned this run"), 1u) << shown;
    EXPECT_NE(shown.find(c.fix), std::string::npos) << shown;
    // The cause is given once for the run, but both packets still note that they go unsigned. They
    // are sent all the same: OUTBOUND is not empty.
    EXPECT_EQ(occurrences(shown, "The packet goes unsigned"), 2u);
    EXPECT_TRUE(keyed.league.logged("ERROR: " + c.problem + "; packets go unsigned this run. " + c.fix));
    EXPECT_FALSE(keyed.league.files("OUTBOUND").empty());
    EXPECT_EQ(keyed.signedPackets(), 0);
    // Asked again in a later run, the pair is still withheld from signing in every case, even
    // where its public line may be shown.
    keyed.league.door.run([&] {
      EXPECT_EQ(league::ownKeyPair(), nullptr);
      EXPECT_EQ(league::ownPublicKeyLine(), c.lineShown ? keyed.keyLine : "");
    });
  }
}

}  // namespace
