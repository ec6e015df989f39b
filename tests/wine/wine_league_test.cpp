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
#include "league/netmail_message.h"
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

int runWindows(const DoorDir& dir, const std::string& mode) {
  DoorProcess run(DoorProcess::Channel::WineLocal, dir.path, {mode});
  return run.wait(std::chrono::seconds(120));
}

}  // namespace

TEST(WineLeague, PlayersFromTheWindowsDoorReachTheLinuxHubAndAMessageComesBack) {
  ASSERT_NE(std::getenv("KESTROVA_WINDOWS_BUILD"), nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir three, hub;
  setUpBbs(three, "1:1/3");
  setUpBbs(hub, "1:1/1");
  // The Windows sysop's configuration names the folders as Windows does.
  three.write("ZAB_KS.CFG", "LEAGUE 001\r\nThisBBSAddress 1:1/3\r\nNETMAILDIR " + windowsName(three.path + "netmail/") +
                                "\r\nINBOUNDDIR " + windowsName(three.path + "inbound/") + "\r\nLENGTH 30\r\n");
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
