// Messages as the addressee meets them: the same player reading on two nodes at once while new
// messages arrive, and (below) what the editors and the reader make of long and unusual bodies.
// Sessions move in lockstep on the texts the callers see, never on a clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"
#include "messages/message_fixtures.h"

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
