// Delivery of the player messages a packet carries: to the first player whose handle and user
// name both match, in any case; others dropped; damaged records never delivered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "league/inbound.h"
#include "league/inbound_messages.h"
#include "league/league_door.h"
#include "league/player_index.h"
#include "messages/message_record.h"
#include "platform/archive_maker.h"

namespace fs = std::filesystem;

namespace {

using P = LeagueDoor;

std::string outbound(const char* handle, const char* userName, const char* fromHandle, const std::string& body) {
  messages::OutboundMessage m{};
  setRecordString(m.addresseeHandle, sizeof m.addresseeHandle, handle);
  setRecordString(m.addresseeUserName, sizeof m.addresseeUserName, userName);
  m.header = messages::emptyMessageHeader();
  setRecordString(m.header.senderHandle, sizeof m.header.senderHandle, fromHandle);
  setRecordString(m.header.senderUserName, sizeof m.header.senderUserName, "Far Sender");
  m.header.senderHomeBbs = 5;
  m.body = body;
  return messages::encodeOutboundMessage(m);
}

std::string stored(const char* fromHandle, const std::string& body) {
  messages::MessageHeader h = messages::emptyMessageHeader();
  setRecordString(h.senderHandle, sizeof h.senderHandle, fromHandle);
  setRecordString(h.senderUserName, sizeof h.senderUserName, "Far Sender");
  h.senderHomeBbs = 5;
  return messages::encodeStoredMessage(h, body);
}

class InboundMessages : public testing::Test {
 protected:
  void SetUp() override {
    league.door.writeFile("PLAYER.DAT", P::images({P::player("Ann", "Ann Smith", 3, 1, 10),
                                                   P::player("Deleted", "Gone Guy", 3, 1, 20),
                                                   P::player("Bob", "Bob Jones", 3, 1, 30)}));
  }
  LeagueDoor league;
};

TEST_F(InboundMessages, DeliversToMatchingPlayersAndDropsTheRest) {
  league.door.writeFile("0.MSG", stored("Old", "waiting"));
  league.door.writeFile("IN/ZAB_KS_M.3", outbound("ann", "ANN SMITH", "Cy", "Hello Ann\r\n") +
                                            outbound("Nobody", "No One", "Cy", "lost") +
                                            outbound("Bob", "Bob Jones", "Dee", "Hi Bob") +
                                            outbound("Ann", "Bob Jones", "Cy", "handle and name disagree") +
                                            outbound("Deleted", "Gone Guy", "Cy", "to a deleted player"));
  league.door.run([] { league::deliverInboundMessages(); });
  EXPECT_EQ(league.door.readFile("0.MSG"), stored("Old", "waiting") + stored("Cy", "Hello Ann\r\n"));
  EXPECT_EQ(league.door.readFile("2.MSG"), stored("Dee", "Hi Bob"));
  EXPECT_FALSE(fs::exists(league.door.path("1.MSG")));
  EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_M.3")));
  EXPECT_NE(league.shown().find("Message for ann received."), std::string::npos);
  EXPECT_NE(league.shown().find("Message for Bob received."), std::string::npos);
  EXPECT_EQ(league.shown().find("Message for Nobody"), std::string::npos);
}

// In a run that keeps its index of the players from packet to packet, the messages of a packet
// find the players as its merges left them: one just added, one whose handle came new.
TEST_F(InboundMessages, AKeptIndexFindsThePlayersAsTheMergeLeftThem) {
  league.door.run([&] {
    const league::PlayerIndexKeeper keeper;
    league.door.writeFile("IN/ZAB_KS_P.DAT", P::images({P::player("Cy", "Cy Young", 5, 2, 5)}));
    league::mergeInboundPlayers();
    league.door.writeFile("IN/ZAB_KS_P.DAT", P::images({P::player("Cyclone", "cy young", 5, 3, 10),
                                                        P::player("Di", "Di Long", 5, 3, 10)}));
    league::mergeInboundPlayers();
    league.door.writeFile("IN/ZAB_KS_M.3", outbound("di", "Di Long", "Dee", "Hi Di") +
                                              outbound("Cy", "Cy Young", "Dee", "the old handle") +
                                              outbound("CYCLONE", "Cy Young", "Dee", "Hi Cyclone"));
    league::deliverInboundMessages();
  });
  EXPECT_EQ(league.door.readFile("4.MSG"), stored("Dee", "Hi Di"));
  EXPECT_EQ(league.door.readFile("3.MSG"), stored("Dee", "Hi Cyclone"));
}

TEST_F(InboundMessages, DamagedRecordsAreNeverDelivered) {
  // A negative length counts as no body, so the record after it is read in step.
  std::string negative = outbound("Ann", "Ann Smith", "Cy", "");
  negative[72 + 74] = '\xFF';  // body length -1
  negative[72 + 75] = '\xFF';
  const std::string good = outbound("Bob", "Bob Jones", "Dee", "Hi Bob");
  std::string tooLong = outbound("Ann", "Ann Smith", "Cy", "x");
  tooLong[72 + 74] = '\x10';  // 10000 bytes, past the end of the file
  tooLong[72 + 75] = '\x27';
  league.door.writeFile("IN/ZAB_KS_M.3", negative + good + tooLong);
  league.door.run([] { league::deliverInboundMessages(); });
  EXPECT_EQ(league.door.readFile("2.MSG"), stored("Dee", "Hi Bob"));
  EXPECT_FALSE(fs::exists(league.door.path("0.MSG")));
  EXPECT_TRUE(league.logged("Damaged message record in a league packet dropped"));
}

TEST_F(InboundMessages, APacketOfMessagesAloneIsDelivered) {
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS031234.001"),
                      {{"FROMBBS.DAT", "1:1/5\r\n"}, {"ZAB_KS_M.3", outbound("Bob", "Bob Jones", "Dee", "Hi")},
                       {"ZAB_KS_M.4", outbound("Bob", "Bob Jones", "Dee", "for BBS 4, not unpacked here")}}));
  league.door.run([] { league::processInbound(); });
  EXPECT_EQ(league.door.readFile("2.MSG"), stored("Dee", "Hi"));
  EXPECT_FALSE(fs::exists(league.door.path("IN/ZAB_KS_M.4")));
  EXPECT_FALSE(fs::exists(league.door.path("ZAB_KS_M.4")));
}

}  // namespace
