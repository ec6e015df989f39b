// The league between a door built for another processor (the ARM builds under qemu-user, named
// by KESTROVA_CROSS_DOOR) and this build's door. One hop each way: BBS 3's MAINTAIN packs its
// players, the hub's INBOUND merges them; a message the hub's OUTBOUND packs reaches the
// addressee's message file through BBS 3's INBOUND. With the ARM door at either end, every file
// the hop leaves is byte for byte what two doors of this build leave.
//
// Run by scripts/run-tests.sh after the ARM builds, with KESTROVA_CROSS_DOOR set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_dirs.h"
#include "e2e/league_files.h"
#include "messages/message_record.h"

namespace fs = std::filesystem;

namespace {

// The files a hop leaves at both ends.
struct HopFiles {
  std::string hubPlayers, threePlayers, threeDay, threeMessage;
};

int runBatch(const DoorDir& dir, const std::string& mode, const std::vector<std::string>& door) {
  DoorProcess run(DoorProcess::Channel::Socket, dir.path, {mode}, {}, AnsweringTerminal::Cp437, door);
  return run.wait(std::chrono::seconds(120));
}

HopFiles hop(const std::vector<std::string>& threeDoor, const std::vector<std::string>& hubDoor) {
  DoorDir three, hub;
  setUpBbs(three, "1:1/3");
  setUpBbs(hub, "1:1/1");
  three.write("PLAYER.DAT", playerImage({"Ann", "Ann Smith", 3, 500, 0, 1}) + playerImage({"Bob", "Bob Jones", 0, 900, 0, 1}));

  EXPECT_EQ(runBatch(three, "MAINTAIN", threeDoor), 0);
  EXPECT_EQ(deliverAttachments(three, hub), 1);
  hub.write("ZAB_KS_D.DAT", todayDateLine());  // the hub's maintenance is done for today
  EXPECT_EQ(runBatch(hub, "INBOUND", hubDoor), 0);
  EXPECT_TRUE(fs::is_empty(hub.path + "inbound"));

  const messages::OutboundMessage message =
      outboundMessage({"Ann", "Ann Smith"}, {"Bob", "Bob Jones", 1}, "See you at the tables.\r\n");
  hub.write("OUT/ZAB_KS_M.3", messages::encodeOutboundMessage(message));
  EXPECT_EQ(runBatch(hub, "OUTBOUND", hubDoor), 0);
  EXPECT_GE(deliverAttachments(hub, three), 1);
  EXPECT_EQ(runBatch(three, "INBOUND", threeDoor), 0);
  EXPECT_TRUE(fs::is_empty(three.path + "inbound"));
  EXPECT_EQ(three.read("0.MSG"), messages::encodeStoredMessage(message.header, message.body));
  return {hub.read("PLAYER.DAT"), three.read("PLAYER.DAT"), three.read("CURRENT.DAY"), three.read("0.MSG")};
}

void expectSameFiles(const HopFiles& got, const HopFiles& want, const std::string& label) {
  EXPECT_EQ(got.hubPlayers, want.hubPlayers) << label << ": the hub's PLAYER.DAT";
  EXPECT_EQ(got.threePlayers, want.threePlayers) << label << ": BBS 3's PLAYER.DAT";
  EXPECT_EQ(got.threeDay, want.threeDay) << label << ": BBS 3's CURRENT.DAY";
  EXPECT_EQ(got.threeMessage, want.threeMessage) << label << ": BBS 3's 0.MSG";
}

}  // namespace

TEST(CrossLeague, TheOtherProcessorsDoorTradesTheSameFilesAsThisBuildsDoor) {
  ASSERT_NE(std::getenv("KESTROVA_CROSS_DOOR"), nullptr) << "KESTROVA_CROSS_DOOR names the other build's door";
  const HopFiles native = hop(builtDoor(), builtDoor());
  ASSERT_EQ(native.hubPlayers.size(), 2 * kPlayerRecordSize);
  expectSameFiles(hop(defaultDoor(), builtDoor()), native, "the other build at BBS 3");
  expectSameFiles(hop(builtDoor(), defaultDoor()), native, "the other build at the hub");
}
