// A league of three BBSs on one machine, carried by a real FidoNet mailer chain on 127.0.0.1 as
// sysops run one: BBS 1 is the coordinator and the partner of 2 and 3, each BBS has its own door
// directory, binkd node and (the netmail way) crashmail settings. A scripted day: callers play on
// 2 and 3, MAINTAIN on every BBS, the mailer carries the packets, INBOUND takes them in and
// forwards, the mailer carries the forwarded ones. Then every BBS holds all players with their
// wealth, a message from a player on 2 reaches a player on 3, ROUTE on 1 shows the routing times
// of 2 and 3, the coordinator's RESET empties the tournament on all three, and the coordinator's
// SENDALL reaches the netmail areas of both members.
//
// After day one the league moves to signed packets as the guide says (each sysop sends the key
// the door made, the coordinator names them all in its INTERBBS.CFG and each member pins the
// coordinator's), and from then on a member's forgeries change nothing anywhere: its own
// INTERBBS.CFG, reset marker and other BBSs' players put into OUT\, and a packet it makes by
// hand claiming to be the coordinator's. A reset packet delivered again resets nothing.
//
// The netmail way: the door writes file-attach netmail, crashmail SCAN queues it for binkd,
// binkd polls, crashmail TOSS takes in the mail packets. The BSO way: the door lists its packets
// in binkd's flow files itself and packs its netmail into binkd's mail packets (with each
// member's packet password), binkd alone carries them, and the members' crashmail TOSS reads
// the sysop's message from them.
//
// binkd exits 0 even when its peer is down, so every pass is checked by the files: the queues
// empty, the packets in the inbound directories. Every server runs under a time-out and is
// stopped by its process id.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/listen_ports.h"
#include "e2e/port_churn.h"
#include "league/packet_keys.h"
#include "league/packet_signature.h"
#include "league/reset_marker.h"
#include "league/routing_record.h"
#include "platform/archive.h"
#include "platform/archive_maker.h"
#include "e2e/sysop_broadcast.h"
#include "players/player_record.h"
#include "screens/shown_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBbsCount = 3;
// A server lives at most this long, however the test ends.
constexpr int kServerSeconds = 240;
// One mailer or tosser run.
constexpr int kToolSeconds = 60;

// The league file; binkd alone adds the packet passwords of members 2 and 3, which their
// tossers expect on the packets of the coordinator's broadcast.
std::string leagueFile(bool packetPasswords) {
  return std::string("LinkWith 1:100/1\r\nLinkName Hub BBS\r\nLinkNumber 1\r\nLinkHost 2 3\r\n") +
         "LinkWith 1:100/2\r\nLinkName Second BBS\r\nLinkNumber 2\r\n" +
         (packetPasswords ? "LinkPacketPassword PASS2\r\n" : "") +
         "LinkWith 1:100/3\r\nLinkName Third BBS\r\nLinkNumber 3\r\n" +
         (packetPasswords ? "LinkPacketPassword PASS3\r\n" : "");
}
std::string packetPassword(bool packetPasswords, int number) {
  return packetPasswords && number != 1 ? "PASS" + std::to_string(number) : "";
}

bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::usleep(20000);  // polling the files, not ordering anything
  }
  return true;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A binkd server (-s) under a time-out, stopped by its process id.
class BinkdServer {
 public:
  BinkdServer(const std::string& config, const std::string& output) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      const std::string seconds = std::to_string(kServerSeconds);
      if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen(output.c_str(), "a", stderr)) ::_exit(120);
      ::execlp("timeout", "timeout", "-k", "5", seconds.c_str(), "binkd", "-s", config.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
  }
  ~BinkdServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);  // timeout hands it on to binkd
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::waitpid(pid_, nullptr, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      ::usleep(20000);
    }
  }
  BinkdServer(const BinkdServer&) = delete;
  BinkdServer& operator=(const BinkdServer&) = delete;

 private:
  pid_t pid_ = -1;
};

// One BBS: its door directory, its mailer's folders and settings.
struct Bbs {
  int number = 0;
  std::string address;
  int port = 0;
  DoorDir dir;
  std::string mail() const { return dir.path + "mail/"; }
  std::string outbound() const { return mail() + "out"; }
  std::string inbound() const { return dir.path + "inbound/"; }
  std::string netmail() const { return dir.path + "netmail/"; }
};

bool step(DoorProcess& door, const std::string& keys, const std::string& expected) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected);
}

bool hasFileLike(const std::string& dir, const std::function<bool(const std::string&)>& like) {
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(dir, error))
    if (entry.is_regular_file() && like(entry.path().filename().string())) return true;
  return false;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class LeagueMailer : public testing::Test {
 protected:
  enum class Way { NetmailWithCrashmail, BsoWithBinkdAlone };

  void SetUp() override {
    for (const char* tool : {"binkd", "crashmail"})
      if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
        // The test run of the project installs them; there a missing mailer is a failure.
        if (std::getenv("KESTROVA_REQUIRE_MAILER")) FAIL() << tool << " is not installed";
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh --tests)";
      }
  }

  void setUpLeague(Way way) {
    way_ = way;
    for (int n = 1; n <= kBbsCount; ++n) {
      auto bbs = std::make_unique<Bbs>();
      bbs->number = n;
      bbs->address = "1:100/" + std::to_string(n);
      bbs_.push_back(std::move(bbs));
    }
    // The ports are checked when they are chosen, but a program that is no test of ours may
    // still bind one first: then the servers start again on other ports.
    for (int attempt = 1;; ++attempt) {
      ports_ = ListenPorts::take(kBbsCount);
      ASSERT_EQ(ports_.ports().size(), static_cast<std::size_t>(kBbsCount)) << "no room for the mailers' ports";
      for (int n = 1; n <= kBbsCount; ++n) bbs(n).port = ports_.ports()[static_cast<std::size_t>(n - 1)];
      for (const auto& bbs : bbs_) configure(*bbs);
      bool taken = false;
      for (const auto& bbs : bbs_) {
        const std::string log = bbs->mail() + "binkd.log";
        std::error_code gone;
        fs::remove(log, gone);
        servers_.push_back(std::make_unique<BinkdServer>(bbs->mail() + "binkd.cfg", bbs->mail() + "binkd.out"));
        std::string seen;
        ASSERT_TRUE(waitUntil([&] {
          seen = readAll(log);
          return seen.find("servmgr listen on") != std::string::npos || seen.find("already in use") != std::string::npos;
        })) << seen << readAll(bbs->mail() + "binkd.out");
        if (seen.find("servmgr listen on") == std::string::npos) {
          taken = true;
          break;
        }
      }
      if (!taken) return;
      servers_.clear();
      ASSERT_LT(attempt, 5) << "every port chosen was taken before binkd could listen on it";
    }
  }

  void configure(const Bbs& bbs) {
    const std::string mail = bbs.mail();
    for (const char* dir : {"out", "tmp", "pkt", "bad"}) fs::create_directories(mail + dir);
    fs::create_directories(bbs.inbound());
    fs::create_directories(bbs.netmail());
    std::string door = "SystemName " + name(bbs.number) + "\r\nLEAGUE 001\r\nThisBBSAddress " + bbs.address +
                       "\r\nNETMAILDIR " + bbs.netmail() + "\r\nINBOUNDDIR " + bbs.inbound() +
                       "\r\nLENGTH 30\r\nMaxGames 5\r\nCrash No\r\nHold No\r\nEraseOnSend Yes\r\n";
    if (way_ == Way::BsoWithBinkdAlone) door += "BSOOutbound " + bbs.outbound() + "\r\n";
    bbs.dir.write("ZAB_KS.CFG", door);
    const bool passwords = way_ == Way::BsoWithBinkdAlone;
    bbs.dir.write("INTERBBS.CFG", leagueFile(passwords));
    bbs.dir.write("ZAB_KS_D.DAT", todayDateLine());  // today's maintenance comes from the script below

    std::string binkd = "domain fidonet " + bbs.outbound() + " 1\naddress " + bbs.address +
                        "@fidonet\nsysname \"" + name(bbs.number) + "\"\nsysop \"test\"\nlocation \"test\"\n"
                        "nodeinfo 115200,TCP,BINKP\nlisten 127.0.0.1:" + std::to_string(bbs.port) +
                        "\ninbound " + bbs.inbound() + "\ninbound-nonsecure " + bbs.inbound() + "\nlog " + mail +
                        "binkd.log\npid-file " + mail + "binkd.pid\n";
    for (const auto& other : bbs_)
      if (other->number != bbs.number)
        binkd += "node " + other->address + "@fidonet 127.0.0.1:" + std::to_string(other->port) + " -\n";
    bbs.dir.write("mail/binkd.cfg", binkd);

    const std::string aka = bbs.address + ".0";
    std::string prefs = "SYSOP \"test\"\nLOGFILE \"" + mail + "crashmail.log\"\nDUPEFILE \"" + mail +
                        "dupes\" 200\nDUPEMODE BAD\nDEFAULTZONE 1\nINBOUND \"" + bbs.inbound() + "\"\nOUTBOUND \"" +
                        bbs.outbound() + "\"\nTEMPDIR \"" + mail + "tmp\"\nCREATEPKTDIR \"" + mail +
                        "tmp\"\nPACKETDIR \"" + mail + "pkt\"\nSTATSFILE \"" + mail +
                        "stats\"\nFORCEINTL\nALLOWKILLSENT\nFILEATTACH \"1:100/*.*\"\nAKA " + aka + "\nDOMAIN \"fidonet\"\n";
    for (const auto& other : bbs_)
      if (other->number != bbs.number)
        prefs += "NODE " + other->address + ".0 \"\" \"" +
                 (other->number == 1 ? packetPassword(passwords, bbs.number) : "") + "\"\nROUTE \"" + other->address + ".0\" \"" + other->address +
                 ".0\" " + aka + "\n";
    prefs += "NETMAIL \"NETMAIL\" " + aka + " MSG \"" + bbs.netmail() + "\"\nAREA \"BAD\" " + aka + " MSG \"" + mail +
             "bad\"\n";
    bbs.dir.write("mail/crashmail.prefs", prefs);
  }

  static std::string name(int number) {
    static const char* names[] = {"", "Hub BBS", "Second BBS", "Third BBS"};
    return names[number];
  }
  Bbs& bbs(int number) { return *bbs_[static_cast<std::size_t>(number - 1)]; }

  // A batch mode; its exit code.
  int run(int number, const std::string& mode) {
    DoorProcess door(DoorProcess::Channel::Socket, bbs(number).dir.path, {mode});
    return door.wait(std::chrono::seconds(30));
  }
  void runOnAll(const std::string& mode) {
    for (int n = 1; n <= kBbsCount; ++n) EXPECT_EQ(run(n, mode), 0) << mode << " on BBS " << n;
  }

  int tool(const std::string& command, const Bbs& on) {
    const std::string line = "timeout -k 5 " + std::to_string(kToolSeconds) + " " + command + " >>" + on.mail() +
                             "tools.out 2>&1";
    return std::system(line.c_str());
  }

  // The mailer's part of the day: everything queued goes to its node. Checked by the files:
  // every queue empty, nothing half received.
  void mailerPass() {
    if (way_ == Way::NetmailWithCrashmail) {
      for (const auto& b : bbs_) {
        ASSERT_EQ(tool("crashmail SCAN SETTINGS " + b->mail() + "crashmail.prefs", *b), 0);
        // The door marks its netmail kill/sent (EraseOnSend) and ALLOWKILLSENT lets crashmail
        // honour it: none of this BBS's own messages stays behind flagged Sent.
        for (const StoredNetmail& m : storedNetmails(b->netmail()))
          EXPECT_FALSE(m.header.origNode == b->number && m.header.origNet == 100)
              << "BBS " << b->number << " kept its own " << m.header.subject;
      }
    }
    for (const auto& b : bbs_) tool("binkd -p " + b->mail() + "binkd.cfg", *b);  // its exit code says nothing
    for (const auto& b : bbs_) {
      const std::string out = b->outbound();
      const std::string in = b->inbound();
      ASSERT_TRUE(waitUntil([&] {
        return !hasFileLike(out, [](const std::string& f) { return endsWith(f, "lo") || endsWith(f, "ut"); }) &&
               !hasFileLike(in, [](const std::string& f) { return endsWith(f, ".dt") || endsWith(f, ".hr"); });
      })) << "BBS " << b->number << " still has mail queued\n" << readAll(b->mail() + "binkd.log");
    }
    if (way_ == Way::NetmailWithCrashmail) {
      for (const auto& b : bbs_) ASSERT_EQ(tool("crashmail TOSS SETTINGS " + b->mail() + "crashmail.prefs", *b), 0);
    }
  }

  // Packets waiting in a door's inbound directory.
  int waitingPackets(int number) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(bbs(number).inbound()))
      count += entry.path().filename().string().rfind("KS", 0) == 0 || entry.path().filename().string().rfind("ks", 0) == 0;
    return count;
  }

  // A new caller joins, starts a game, saves it and leaves.
  void joinAndPlay(int number, const std::string& userName, const std::string& handle) {
    auto door = call(number, userName);
    ASSERT_TRUE(door->waitFor("Would you like to join the Tournament")) << door->output();
    ASSERT_TRUE(step(*door, "Y", "Please enter the handle you want to use:"));
    ASSERT_TRUE(step(*door, handle + "\r", "Would you like to read the instructions"));
    ASSERT_TRUE(step(*door, "N", "Which: "));
    ASSERT_TRUE(step(*door, "P", "Do you need instructions"));
    ASSERT_TRUE(step(*door, "N", "Move:"));
    ASSERT_TRUE(step(*door, "Q", "o back to the game"));
    ASSERT_TRUE(step(*door, "S", "Come back when you want to continue."));
    ASSERT_TRUE(step(*door, " ", "Which: "));
    leave(*door);
  }

  std::unique_ptr<DoorProcess> call(int number, const std::string& userName) {
    const DoorDir& dir = bbs(number).dir;
    dir.write("door32.sys", "2\n" + std::to_string(kChildSocketFd) + "\n38400\nSome BBS 1.0\n1\n" + userName + "\n" +
                                userName + "\n100\n60\n0\n1\n");
    return std::make_unique<DoorProcess>(DoorProcess::Channel::Socket, dir.path,
                                         std::vector<std::string>{"-D", dir.path, "-N", "1"});
  }
  // The caller hangs up at the main menu (a plain caller's goodbye only waits a while); the
  // record is saved on the way out.
  void leave(DoorProcess& door) {
    door.hangUp();
    EXPECT_EQ(door.wait(), 0);
  }

  // The hub's packets for 2 and 3 wait for the mailer: as netmail with the packet attached, or
  // listed in binkd's flow files ("^": deleted once sent), 1:100/2 being 00640002.
  void checkQueuedForTheMailer() {
    const Bbs& hub = bbs(1);
    int netmails = 0;
    for (const auto& entry : fs::directory_iterator(hub.netmail())) netmails += endsWith(entry.path().string(), ".msg");
    if (way_ == Way::NetmailWithCrashmail) {
      EXPECT_GE(netmails, 2);
      return;
    }
    EXPECT_EQ(netmails, 0);
    for (const char* flow : {"/00640002.flo", "/00640003.flo"}) {
      const std::string line = readAll(hub.outbound() + flow);
      ASSERT_FALSE(line.empty()) << flow;
      EXPECT_EQ(line[0], '^') << line;
      const std::string packet = line.substr(1, line.find('\n') - 1);
      EXPECT_EQ(packet.rfind(hub.dir.path + "OUTBOUND/KS0", 0), 0u) << packet;
      EXPECT_EQ(std::system(("unzip -tq " + packet + " >/dev/null").c_str()), 0) << packet;
    }
  }

  // MAINTAIN everywhere, the mailer, INBOUND everywhere (the hub forwards), the mailer again,
  // INBOUND everywhere.
  void leagueDay() {
    runOnAll("MAINTAIN");
    ASSERT_NO_FATAL_FAILURE(checkQueuedForTheMailer());
    ASSERT_NO_FATAL_FAILURE(mailerPass());
    EXPECT_EQ(waitingPackets(1), 2);
    runOnAll("INBOUND");
    ASSERT_NO_FATAL_FAILURE(mailerPass());
    runOnAll("INBOUND");
    for (int n = 1; n <= kBbsCount; ++n) EXPECT_EQ(waitingPackets(n), 0) << "BBS " << n;
  }

  // The public key the door made, as its ZAB_KS.PUB gives it ("LinkKey <hex>").
  std::string keyOf(int number) {
    std::string line = bbs(number).dir.read("ZAB_KS.PUB");
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    EXPECT_EQ(line.rfind("LinkKey ", 0), 0u) << "BBS " << number;
    return line.substr(std::string("LinkKey ").size());
  }

  // The guide's steps: the coordinator names every member's key beside its link lines and pins
  // its own; each member pins the coordinator's. One day later every member holds the keys.
  void moveToSignedPackets() {
    std::string file = leagueFile(way_ == Way::BsoWithBinkdAlone);
    for (int n = 1; n <= kBbsCount; ++n) {
      const std::string number = "LinkNumber " + std::to_string(n) + "\r\n";
      file.insert(file.find(number) + number.size(), "LinkKey " + keyOf(n) + "\r\n");
    }
    const std::string pin = "CoordinatorKey " + keyOf(1) + "\r\n";
    bbs(1).dir.write("INTERBBS.CFG", file + pin);
    for (int n = 2; n <= kBbsCount; ++n) bbs(n).dir.write("INTERBBS.CFG", bbs(n).dir.read("INTERBBS.CFG") + pin);
    ASSERT_NO_FATAL_FAILURE(leagueDay());
    for (int n = 2; n <= kBbsCount; ++n) {
      const std::string held = bbs(n).dir.read("INTERBBS.CFG");
      for (int k = 1; k <= kBbsCount; ++k) EXPECT_NE(held.find("LinkKey " + keyOf(k)), std::string::npos) << n << " " << k;
      EXPECT_NE(held.find(pin), std::string::npos) << n;
    }
  }

  // Everything a member's forgery could touch, on every BBS.
  struct LeagueState {
    std::vector<std::string> files;  // INTERBBS.CFG of each BBS
    std::vector<std::map<std::string, std::uint32_t>> wealth;
  };
  LeagueState state() {
    LeagueState s;
    for (int n = 1; n <= kBbsCount; ++n) {
      s.files.push_back(bbs(n).dir.read("INTERBBS.CFG"));
      std::map<std::string, std::uint32_t> held;
      for (const PlayerRecord& r : storedPlayers(bbs(n).dir)) held[r.handle] = r.wealth;
      s.wealth.push_back(held);
    }
    return s;
  }

  void forgeriesOfAMemberChangeNothing() {
    const LeagueState before = state();
    // BBS 2's sysop puts a league file of its own, the reset marker and the others' players,
    // rich now, into OUT\ and sends them as its packet.
    Bbs& two = bbs(2);
    two.dir.write("OUT/INTERBBS.CFG", "LinkWith 1:100/2\r\nLinkNumber 1\r\n");
    two.dir.write("OUT/ZAB_KS_N.DAT", league::resetMarkerBytes());
    two.dir.write("OUT/ZAB_KS_P.DAT", playerImage({"Hal", "Hal Hub", 1, 999999, 0, 99}) +
                                          playerImage({"Cyd", "Cyd Third", 3, 999999, 0, 99}));
    EXPECT_EQ(run(2, "OUTBOUND"), 0);
    ASSERT_NO_FATAL_FAILURE(mailerPass());
    runOnAll("INBOUND");
    ASSERT_NO_FATAL_FAILURE(mailerPass());
    runOnAll("INBOUND");
    // And a packet it makes by hand: FROMBBS.DAT, routing origin and signature all claim the
    // coordinator, signed with 2's own key; delivered straight into 3's inbound.
    std::string secret = two.dir.read("ZAB_KS.KEY");
    ASSERT_EQ(secret.size(), league::kSecretKeyBytes);
    league::KeyPair stolen;
    std::copy(secret.begin(), secret.end(), stolen.secretKey.data());
    RoutingRecord routing{};
    routing.origin = 1;
    std::uint8_t routingBytes[kRoutingRecordSize];
    league::encodeRoutingRecord(routing, routingBytes);
    std::vector<platform::ArchiveEntry> entries = {
        {"ZAB_KS_R.DAT", std::string(reinterpret_cast<const char*>(routingBytes), sizeof routingBytes)},
        {"ZAB_KS_N.DAT", league::resetMarkerBytes()},
        {"INTERBBS.CFG", "LinkWith 1:100/2\r\nLinkNumber 1\r\n"}};
    entries.push_back(league::signPacket(entries, "001", 1, std::int64_t{1} << 50, stolen));
    entries.push_back({"FROMBBS.DAT", "1:100/1\r\n"});
    ZipEntries zip;
    for (const platform::ArchiveEntry& e : entries) zip.push_back({e.name, e.bytes});
    ASSERT_TRUE(makeZip(bbs(3).inbound() + "KS031234.001", zip));
    EXPECT_EQ(run(3, "INBOUND"), 0);
    EXPECT_NE(bbs(3).dir.read("ZAB1.LOG").find("Packet KS031234.001 refused (maker BBS 1"), std::string::npos);

    const LeagueState after = state();
    for (int n = 1; n <= kBbsCount; ++n) {
      SCOPED_TRACE("BBS " + std::to_string(n));
      EXPECT_EQ(after.files[n - 1], before.files[n - 1]);
      EXPECT_EQ(after.wealth[n - 1], before.wealth[n - 1]);
      EXPECT_TRUE(bbs(n).dir.exists("PLAYER.DAT"));
      EXPECT_EQ(bbs(n).dir.read("ZAB1.LOG").find("Game Reset from remote system"), std::string::npos);
    }
    for (int n : {1, 3}) EXPECT_NE(bbs(n).dir.read("ZAB1.LOG").find("player records whose home is another BBS dropped"), std::string::npos) << n;
    EXPECT_NE(bbs(1).dir.read("ZAB1.LOG").find("Reset marker ignored: packet made by BBS 2"), std::string::npos);
  }

  void playTheLeague(Way way) {
    ASSERT_NO_FATAL_FAILURE(setUpLeague(way));
    bbs(1).dir.write("PLAYER.DAT", playerImage({"Hal", "Hal Hub", 1, 1100}));
    bbs(2).dir.write("PLAYER.DAT", playerImage({"Bea", "Bea Second", 2, 2200}));
    bbs(3).dir.write("PLAYER.DAT", playerImage({"Cyd", "Cyd Third", 3, 3300}));

    // Day one: two callers play, and the league exchanges its players.
    ASSERT_NO_FATAL_FAILURE(joinAndPlay(2, "Dave Dunn", "Dave"));
    ASSERT_NO_FATAL_FAILURE(joinAndPlay(3, "Erin Egan", "Erin"));
    ASSERT_NO_FATAL_FAILURE(leagueDay());

    // The wealth each player has at home, and every BBS holds all five with it.
    std::map<std::string, std::uint32_t> wealth;
    for (int n = 1; n <= kBbsCount; ++n)
      for (const PlayerRecord& r : storedPlayers(bbs(n).dir))
        if (r.homeBbs == n) wealth[r.handle] = r.wealth;
    ASSERT_EQ(wealth.size(), 5u);
    for (int n = 1; n <= kBbsCount; ++n) {
      std::map<std::string, std::uint32_t> held;
      for (const PlayerRecord& r : storedPlayers(bbs(n).dir)) held[r.handle] = r.wealth;
      EXPECT_EQ(held, wealth) << "players on BBS " << n;
    }

    // And a caller on each BBS sees all five in the players' list, with their wealth and home.
    const std::map<std::string, int> home = {{"Hal", 1}, {"Bea", 2}, {"Cyd", 3}, {"Dave", 2}, {"Erin", 3}};
    const char* callers[] = {"", "Hal Hub", "Bea Second", "Cyd Third"};
    for (int n = 1; n <= kBbsCount; ++n) {
      SCOPED_TRACE("the list on BBS " + std::to_string(n));
      auto caller = call(n, callers[n]);
      ASSERT_TRUE(caller->waitFor("Which: ")) << caller->output();
      ASSERT_TRUE(step(*caller, "L", "Press any key")) << caller->output();
      const std::string list = shownText(caller->output());
      for (const auto& [handle, wealthAtHome] : wealth) {
        char row[128];
        std::snprintf(row, sizeof row, "%-20s $%10u   %s", handle.c_str(), wealthAtHome, name(home.at(handle)).c_str());
        EXPECT_NE(list.find(row), std::string::npos) << row << "\n" << list;
      }
      leave(*caller);
    }

    // The league moves to signed packets; a member's forgeries then change nothing.
    ASSERT_NO_FATAL_FAILURE(moveToSignedPackets());
    ASSERT_NO_FATAL_FAILURE(forgeriesOfAMemberChangeNothing());

    // Day two: Dave on 2 writes to Erin on 3.
    {
      auto dave = call(2, "Dave Dunn");
      ASSERT_TRUE(dave->waitFor("Which: ")) << dave->output();
      ASSERT_TRUE(step(*dave, "S", "or q)uit")) << dave->output();
      ASSERT_TRUE(step(*dave, "N", "send mail to:"));
      ASSERT_TRUE(step(*dave, "Erin\r", "Do you mean Erin on Third BBS"));
      ASSERT_TRUE(step(*dave, "Y", " 1: "));
      ASSERT_TRUE(step(*dave, "Greetings from the second board!\r\x1a", "Which: ")) << dave->output();
      leave(*dave);
    }
    ASSERT_TRUE(bbs(2).dir.exists("OUT/ZAB_KS_M.3"));
    ASSERT_NO_FATAL_FAILURE(leagueDay());
    {
      auto erin = call(3, "Erin Egan");
      ASSERT_TRUE(erin->waitFor("Greetings from the second board!")) << erin->output();
      EXPECT_NE(erin->output().find("From: Dave on Second BBS"), std::string::npos) << erin->output();
      ASSERT_TRUE(step(*erin, " ", "(y/N) ?"));
      ASSERT_TRUE(step(*erin, "N", "Which: "));
      leave(*erin);
    }

    // The routing report of the coordinator.
    EXPECT_EQ(run(1, "ROUTE"), 0);
    const std::string report = bbs(1).dir.read("BBSTIMES.ASC");
    for (const char* row : {"  2  Second BBS", "  3  Third BBS"}) {
      const std::size_t at = report.find(row);
      ASSERT_NE(at, std::string::npos) << report;
      const std::string line = report.substr(at, report.find("\r\n", at) - at);
      EXPECT_EQ(line.find("No data available"), std::string::npos) << line;
      EXPECT_NE(line.find("00:0"), std::string::npos) << line;
      EXPECT_NE(line.find(" 1.20"), std::string::npos) << line;
    }
    EXPECT_NE(report.find("  1  Hub BBS                   Created Report"), std::string::npos) << report;

    // The coordinator's reset, carried to both members.
    {
      DoorProcess reset(DoorProcess::Channel::Pty, bbs(1).dir.path, {"RESET"});
      ASSERT_TRUE(reset.waitFor("Are you sure you want to reset the league (y/N)? ")) << reset.output();
      reset.send("Y");
      EXPECT_EQ(reset.wait(std::chrono::seconds(30)), 0) << reset.output();
    }
    ASSERT_NO_FATAL_FAILURE(mailerPass());
    std::vector<std::string> resetPackets;  // kept to be delivered again
    for (const auto& entry : fs::directory_iterator(bbs(2).inbound()))
      if (entry.path().filename().string().rfind("KS", 0) == 0) resetPackets.push_back(entry.path().string());
    ASSERT_EQ(resetPackets.size(), 1u);
    fs::copy_file(resetPackets[0], bbs(2).mail() + "reset.copy");
    EXPECT_EQ(run(2, "INBOUND"), 0);
    EXPECT_EQ(run(3, "INBOUND"), 0);
    for (int n = 1; n <= kBbsCount; ++n) {
      SCOPED_TRACE("BBS " + std::to_string(n));
      EXPECT_FALSE(bbs(n).dir.exists("PLAYER.DAT"));
      EXPECT_EQ(bbs(n).dir.read("CURRENT.DAY"), std::string("\0\0", 2));
      EXPECT_NE(bbs(n).dir.read("ZAB1.LOG").find("Tournament end, game automatically reset."), std::string::npos);
    }
    for (int n = 2; n <= kBbsCount; ++n)
      EXPECT_NE(bbs(n).dir.read("ZAB1.LOG").find("Game Reset from remote system"), std::string::npos) << n;

    // The reset packet sent again resets nothing, even on a BBS that has lost SIGNTIME.DAT: it
    // names the tournament it ended.
    bbs(2).dir.write("PLAYER.DAT", playerImage({"Bea", "Bea Second", 2, 2200}));
    fs::remove(bbs(2).dir.path + "SIGNTIME.DAT");
    fs::copy_file(bbs(2).mail() + "reset.copy", resetPackets[0]);
    EXPECT_EQ(run(2, "INBOUND"), 0);
    EXPECT_TRUE(bbs(2).dir.exists("PLAYER.DAT"));
    EXPECT_NE(bbs(2).dir.read("ZAB1.LOG").find("refused (maker BBS 1, last hop BBS 1): it belongs to tournament 0; "
                                               "this BBS is in tournament 1"),
              std::string::npos);
    ASSERT_NO_FATAL_FAILURE(broadcastFromTheCoordinator());
  }

  // The coordinator's broadcast reaches both members, through the mailer their tosser puts it
  // into their netmail area: with binkd alone it travels in the packets the door wrote.
  void broadcastFromTheCoordinator() {
    const std::vector<std::string> lines = {"Welcome to the second week.", "The caf\x82 is open."};
    ASSERT_NO_FATAL_FAILURE(typeSysopBroadcast(bbs(1).dir.path, "League news", lines[0] + "\r" + lines[1]));
    ASSERT_NO_FATAL_FAILURE(mailerPass());
    if (way_ == Way::BsoWithBinkdAlone) {
      for (int n = 2; n <= kBbsCount; ++n)
        ASSERT_EQ(tool("crashmail TOSS SETTINGS " + bbs(n).mail() + "crashmail.prefs", bbs(n)), 0);
    }
    for (int n = 2; n <= kBbsCount; ++n) {
      SCOPED_TRACE("BBS " + std::to_string(n));
      int found = 0;
      for (const StoredNetmail& m : storedNetmails(bbs(n).netmail())) {
        if (m.header.subject != "League news") continue;
        ++found;
        EXPECT_EQ(m.header.fromName, "Sysop");
        EXPECT_EQ(m.header.origNode, 1);
        EXPECT_EQ(m.header.destNode, n);
        for (const std::string& line : lines) EXPECT_NE(m.body.find(line + "\r"), std::string::npos) << m.body;
      }
      EXPECT_EQ(found, 1) << readAll(bbs(n).mail() + "crashmail.log");
    }
  }

  void TearDown() override { servers_.clear(); }

  // Outgoing connections all through the test, as other programs on a BBS machine make them.
  PortChurn churn_;
  ListenPorts ports_;
  Way way_ = Way::NetmailWithCrashmail;
  std::vector<std::unique_ptr<Bbs>> bbs_;
  std::vector<std::unique_ptr<BinkdServer>> servers_;
};

TEST_F(LeagueMailer, ThreeBbsLeagueByNetmailThroughCrashmailAndBinkd) { playTheLeague(Way::NetmailWithCrashmail); }

TEST_F(LeagueMailer, ThreeBbsLeagueByFlowFilesThroughBinkdAlone) { playTheLeague(Way::BsoWithBinkdAlone); }

}  // namespace
