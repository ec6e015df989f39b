// One league hop between two door directories, as two sysops' cron jobs run it: BBS 3 runs
// MAINTAIN, the mailer's part is a copy of each attached packet into the inbound directory of
// BBS 1, and INBOUND there merges the players and records the routing time; then a message
// sent by OUTBOUND from BBS 3 reaches the message file of its addressee at BBS 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_dirs.h"
#include "e2e/league_files.h"
#include "fidonet/netmail_message.h"
#include "league/routing_record.h"
#include "messages/message_record.h"
#include "players/player_record.h"

namespace fs = std::filesystem;

namespace {

TEST(LeagueExchange, PlayersAndRoutingTimeTravelFromOneDoorToAnother) {
  DoorDir three, hub;
  setUpBbs(three, "1:1/3");
  setUpBbs(hub, "1:1/1");
  three.write("PLAYER.DAT", playerImage({"Ann", "Ann Smith", 3, 500, 0, 1}) + playerImage({"Bob", "Bob Jones", 0, 900, 0, 1}));
  {
    DoorProcess maintain(DoorProcess::Channel::Socket, three.path, {"MAINTAIN"});
    EXPECT_EQ(maintain.wait(), 0);
  }
  ASSERT_EQ(deliverAttachments(three, hub), 1);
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
  EXPECT_EQ(first.homeBbs, 3);        // given its home on the way out
  EXPECT_EQ(first.recordNo, 0);
  EXPECT_STREQ(second.handle, "Ann");
  EXPECT_EQ(second.recordNo, 1);

  const std::string table = hub.read("ROUTEINF.DAT");
  ASSERT_EQ(table.size(), 257u * kRoutingRecordSize);
  const RoutingRecord fromThree =
      league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(table.data()) + 3 * kRoutingRecordSize);
  EXPECT_EQ(fromThree.origin, 3);
  EXPECT_STREQ(fromThree.version, "1.20");
  EXPECT_GE(fromThree.routingSeconds, 0);
  EXPECT_EQ(table.substr(0, 3 * kRoutingRecordSize), std::string(3 * kRoutingRecordSize, '0'));
  EXPECT_NE(hub.read("ZAB1.LOG").find("Receiving inbound information"), std::string::npos);

  // A message from a player of BBS 3 to Bob, now known at the hub as record 0, packed by the
  // OUTBOUND mode on its own.
  const messages::OutboundMessage message =
      outboundMessage({"Bob", "Bob Jones"}, {"Ann", "Ann Smith", 3}, "See you at the tables.\r\n");
  three.write("OUT/ZAB_KS_M.1", messages::encodeOutboundMessage(message));
  {
    DoorProcess outbound(DoorProcess::Channel::Socket, three.path, {"OUTBOUND"});
    EXPECT_EQ(outbound.wait(), 0);
  }
  EXPECT_TRUE(fs::is_empty(three.path + "OUT"));
  ASSERT_EQ(deliverAttachments(three, hub), 1);
  {
    DoorProcess inbound(DoorProcess::Channel::Socket, hub.path, {"INBOUND"});
    EXPECT_EQ(inbound.wait(), 0);
  }
  EXPECT_EQ(hub.read("0.MSG"), messages::encodeStoredMessage(message.header, message.body));
  EXPECT_FALSE(hub.exists("IN/ZAB_KS_M.1"));
}

}  // namespace
