// The league between the two builds: BBS 3 runs ZAB_KS32.EXE under Wine, its folders named in
// ZAB_KS.CFG with a drive letter and backslashes; BBS 1, the hub, runs the Linux door. The
// Windows MAINTAIN packs the players, the hub's INBOUND merges them; a message the hub's
// OUTBOUND packs reaches the addressee's message file at BBS 3 through the Windows INBOUND.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_dirs.h"
#include "e2e/league_files.h"
#include "fidonet/netmail_message.h"
#include "messages/message_record.h"
#include "players/player_record.h"

namespace fs = std::filesystem;

namespace {

// A Linux path as Wine's Z: drive names it, and back.
std::string windowsName(const std::string& path) {
  std::string name = "Z:";
  for (char c : path) name.push_back(c == '/' ? '\\' : c);
  return name;
}
std::string linuxName(const std::string& name) {
  std::string path = name.size() > 2 && (name[0] == 'Z' || name[0] == 'z') && name[1] == ':' ? name.substr(2) : name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A batch mode of ZAB_KS32.EXE in dir, named with -P as a Windows sysop's event names it. Wine
// takes the arguments in the locale's character set: UTF-8 here.
int runWindows(const DoorDir& dir, const std::string& mode) {
  DoorProcess run(DoorProcess::Channel::WineLocal, dir.path, {"-P", windowsName(dir.path), mode}, {"LC_ALL=C.UTF-8"});
  run.waitFor("\x01never", std::chrono::seconds(120));
  const int code = run.wait(std::chrono::seconds(120));
  if (code != 0) ADD_FAILURE() << mode << " in " << dir.path << ":\n" << run.output();
  return code;
}

// ZAB_KS.CFG of a Windows BBS whose folders are those of dir, with a drive letter.
void setUpWindowsBbs(const DoorDir& dir, const std::string& address) {
  setUpBbs(dir, address);
  dir.write("ZAB_KS.CFG", "LEAGUE 001\r\nThisBBSAddress " + address + "\r\nNETMAILDIR " + windowsName(dir.path + "netmail/") +
                              "\r\nINBOUNDDIR " + windowsName(dir.path + "inbound/") + "\r\nLENGTH 30\r\n");
}

}  // namespace

TEST(WineLeague, PlayersFromTheWindowsDoorReachTheLinuxHubAndAMessageComesBack) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir three, hub;
  // The Windows sysop's configuration names the folders as Windows does.
  setUpWindowsBbs(three, "1:1/3");
  setUpBbs(hub, "1:1/1");
  three.write("PLAYER.DAT", playerImage({"Ann", "Ann Smith", 3, 500, 0, 1}) + playerImage({"Bob", "Bob Jones", 0, 900, 0, 1}));

  EXPECT_EQ(runWindows(three, "MAINTAIN"), 0);
  ASSERT_EQ(deliverAttachments(three, hub, linuxName), 1);
  hub.write("ZAB_KS_D.DAT", todayDateLine());  // the hub's maintenance is done for today
  {
    DoorProcess inbound(DoorProcess::Channel::Socket, hub.path, {"INBOUND"});
    EXPECT_EQ(inbound.wait(), 0);
  }
  EXPECT_TRUE(fs::is_empty(hub.path + "inbound"));
  const std::string players = hub.read("PLAYER.DAT");
  ASSERT_EQ(players.size(), 2 * kPlayerRecordSize);
  const PlayerRecord first = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(players.data()));
  const PlayerRecord second = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(players.data()) + kPlayerRecordSize);
  EXPECT_STREQ(first.handle, "Bob");  // exported in wealth order
  EXPECT_EQ(first.homeBbs, 3);
  EXPECT_STREQ(second.handle, "Ann");

  // From the hub to Ann at BBS 3, whose record there is 0.
  const messages::OutboundMessage message =
      outboundMessage({"Ann", "Ann Smith"}, {"Bob", "Bob Jones", 1}, "See you at the tables.\r\n");
  hub.write("OUT/ZAB_KS_M.3", messages::encodeOutboundMessage(message));
  {
    DoorProcess outbound(DoorProcess::Channel::Socket, hub.path, {"OUTBOUND"});
    EXPECT_EQ(outbound.wait(), 0);
  }
  ASSERT_GE(deliverAttachments(hub, three, linuxName), 1);
  three.write("ZAB_KS_D.DAT", todayDateLine());
  EXPECT_EQ(runWindows(three, "INBOUND"), 0);
  EXPECT_EQ(three.read("0.MSG"), messages::encodeStoredMessage(message.header, message.body));
  EXPECT_TRUE(fs::is_empty(three.path + "inbound"));
}

// Two Windows BBSs whose door folders are named with accents, with CJK letters, and with a path
// longer than 260 characters: MAINTAIN makes the packet there (libzip), INBOUND opens it there
// and merges the players. ZAB_KS.CFG holds at most 127 characters of a folder, and a netmail
// subject 71, so the long door folder keeps its league folders in a short place and its packet
// is carried from OUTBOUND by hand.
TEST(WineLeague, MaintainAndInboundWorkInFoldersNamedWithAnyLetters) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  std::string deep;
  for (int i = 0; i < 5; ++i) deep += "LEAGUE_FOLDER_WITH_A_RATHER_LONG_NAME_NUMBER_" + std::to_string(i) + "/";
  const struct {
    const char* what;
    std::string folder;
  } cases[] = {
      {"accents", "K\xC3\x9CSTE/"},
      {"CJK letters", "\xE6\xB5\xB7\xE5\xB2\xB8/"},
      {"over 260 characters", deep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDir three(c.folder + "BBS3"), hub(c.folder + "BBS1");
    const bool longName = c.folder == deep;
    if (longName) {
      ASSERT_GT(windowsName(three.path + "OUTBOUND\\KS000000.000").size(), 260u);
    }
    // The league folders: in the door folder, or beside the long one.
    auto league = [&](const DoorDir& dir) { return longName ? dir.root + "/" : dir.path; };
    for (const DoorDir* dir : {&three, &hub}) {
      const std::string address = dir == &three ? "1:1/3" : "1:1/1";
      setUpBbs(*dir, address);
      fs::create_directories(league(*dir) + "netmail");
      fs::create_directories(league(*dir) + "inbound");
      dir->write("ZAB_KS.CFG", "LEAGUE 001\r\nThisBBSAddress " + address + "\r\nNETMAILDIR " +
                                   windowsName(league(*dir) + "netmail/") + "\r\nINBOUNDDIR " +
                                   windowsName(league(*dir) + "inbound/") + "\r\nLENGTH 30\r\n");
    }
    three.write("PLAYER.DAT", playerImage({"Ann", "Ann Smith", 3, 500, 0, 1}));

    EXPECT_EQ(runWindows(three, "MAINTAIN"), 0);
    if (longName) {
      int carried = 0;
      for (const auto& entry : fs::directory_iterator(three.path + "OUTBOUND"))
        carried += fs::copy_file(entry.path(), league(hub) + "inbound/" + entry.path().filename().string());
      ASSERT_EQ(carried, 1);
    } else {
      ASSERT_EQ(deliverAttachments(three, hub, linuxName), 1);
    }
    hub.write("ZAB_KS_D.DAT", todayDateLine());
    EXPECT_EQ(runWindows(hub, "INBOUND"), 0);
    EXPECT_TRUE(fs::is_empty(league(hub) + "inbound"));
    const std::string players = hub.read("PLAYER.DAT");
    ASSERT_EQ(players.size(), kPlayerRecordSize);
    const PlayerRecord ann = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(players.data()));
    EXPECT_STREQ(ann.handle, "Ann");
    EXPECT_EQ(ann.homeBbs, 3);
  }
}
