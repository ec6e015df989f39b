// Messages as the addressee meets them: the same player reading on two nodes at once while new
// messages arrive, and (below) what the editors and the reader make of long and unusual bodies.
// Sessions move in lockstep on the texts the callers see, never on a clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"
#include "messages/message_fixtures.h"
#include "messages/message_record.h"

namespace {

class MessagesWhole : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("KESTROVA_PAUSE_LIMIT_MS", "0", 1);
    prepareDoorDir(dir, "SystemName Test BBS\nMaxGames -1\n", 1);
    dir.write("PLAYER.DAT", playerImage({"Alice", "Alice Adams", 0, 0, 0, 1}) + playerImage({"Bob", "Bob Brown", 0, 0, 1, 1}) +
                                playerImage({"Carol", "Carol Clark", 0, 0, 2, 1}));
  }
  void TearDown() override { ::unsetenv("KESTROVA_PAUSE_LIMIT_MS"); }

  void append(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir.path + name, std::ios::binary | std::ios::app) << bytes;
  }
  static std::string fromAlice(const std::string& body) { return storedMessageBytes("Alice", "Alice Adams", 0, body); }

  DoorDir dir;
};

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// With a message on the screen: declines to answer it and every one after, up to the main menu.
bool readOnToTheMenu(DoorProcess& door) {
  for (;;) {
    if (!step(door, " ", "reply to this message")) return false;
    const std::size_t from = door.output().size();
    door.send("N");
    const int next = waitForAny(door, from, {"Which: ", "Press any key"});
    if (next < 0) return false;
    if (next == 0) return true;
  }
}

}  // namespace

// Carol reads on nodes 3 and 5. Node 3 reads both old messages, takes the three that arrive next
// and drops the line while the first is on the screen; node 5 meanwhile still shows the first old
// one. Each node takes out of the reading copy only what it showed: node 5 goes on with the new
// messages, none is lost, and nothing stays behind.
TEST_F(MessagesWhole, TheSamePlayerReadingOnTwoNodesLosesNoMessage) {
  append("2.MSG", fromAlice("Old message one") + fromAlice("Old message two"));
  writeNodeDropFile(dir, 3, "Carol Clark");
  writeNodeDropFile(dir, 5, "Carol Clark");
  auto node3 = callNode(dir, 3);
  ASSERT_TRUE(node3->waitFor("Old message one")) << node3->output();
  auto node5 = callNode(dir, 5);
  ASSERT_TRUE(node5->waitFor("Old message one")) << node5->output();

  ASSERT_TRUE(step(*node3, " ", "reply to this message"));
  ASSERT_TRUE(step(*node3, "N", "Old message two"));
  ASSERT_TRUE(readOnToTheMenu(*node3)) << node3->output();
  append("2.MSG", fromAlice("New message four") + fromAlice("New message five") + fromAlice("New message six"));
  ASSERT_TRUE(step(*node3, "L", "Press any key"));
  ASSERT_TRUE(step(*node3, " ", "New message four")) << node3->output();
  node3->hangUp();
  EXPECT_EQ(node3->wait(), 0);

  const std::size_t from = node5->output().size();
  ASSERT_TRUE(readOnToTheMenu(*node5)) << node5->output();
  ASSERT_TRUE(step(*node5, "L", "Press any key"));
  ASSERT_TRUE(step(*node5, " ", "Which: "));
  const std::string shown = node5->output().substr(from);
  EXPECT_EQ(count(shown, "New message four"), 1u) << shown;
  EXPECT_EQ(count(shown, "New message five"), 1u);
  EXPECT_EQ(count(shown, "New message six"), 1u);
  EXPECT_EQ(count(shown, "Old message two"), 0u) << "node 3 read it to the end";
  EXPECT_FALSE(dir.exists("2.MSG"));
  EXPECT_FALSE(dir.exists("2.TMP"));
  ASSERT_TRUE(step(*node5, "Q", "Press any key"));
  node5->send(" ");
  EXPECT_EQ(node5->wait(), 0);
}

// A plain caller's line editor ends at Ctrl-Z, or at its fifteenth line when a long paste fills
// it: the keys that came after were meant for the text and never drive the main menu.
TEST_F(MessagesWhole, KeysTypedPastAnEditorsEndAreThrownAway) {
  writeNodeDropFile(dir, 1, "Alice Adams", 0);
  auto alice = callNode(dir, 1);
  ASSERT_TRUE(alice->waitFor("Which: ")) << alice->output();
  std::string paste;
  while (paste.size() < 5000) paste += "the quick brown fox jumps over the lazy dog ";
  for (const std::string& typed : {std::string("abc\x1axL"), paste}) {
    ASSERT_TRUE(step(*alice, "S", "or q)uit"));
    ASSERT_TRUE(step(*alice, "N", "send mail to:"));
    ASSERT_TRUE(step(*alice, "Bob\r", "Do you mean Bob"));
    ASSERT_TRUE(step(*alice, "Y", " 1: ")) << alice->output();
    const std::size_t from = alice->output().size();
    ASSERT_TRUE(step(*alice, typed, "Which: ")) << alice->output().substr(from);
    // The next key the caller types is the first the menu sees.
    ASSERT_TRUE(step(*alice, "C", "has NOT been setup for Inter-BBS")) << alice->output().substr(from);
    EXPECT_EQ(alice->output().find("Player's Handle", from), std::string::npos) << "the player list ran";
    ASSERT_TRUE(step(*alice, " ", "Which: "));
  }
  std::vector<std::string> bodies;
  const std::string stored = dir.read("1.MSG");
  messages::StoredMessageView m;
  for (std::size_t at = 0; messages::scanStoredMessage(stored, at, m); at = m.next) bodies.emplace_back(m.body);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], "abc");
  EXPECT_EQ(bodies[1].rfind("the quick brown fox", 0), 0u);
  alice->hangUp();
  EXPECT_EQ(alice->wait(), 0);
}
