// A caller on a UTF-8 terminal through the built program, over the BBS's socket: the door finds
// out the terminal's encoding by asking it, takes "José" as the handle and "Grüße" in a message
// as the code-page-437 bytes every file holds, and a caller on a CP437 terminal, and the
// standings web page, then show them as they were typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"

namespace {

std::unique_ptr<DoorProcess> call(const DoorDir& dir, const std::string& userName, AnsweringTerminal terminal) {
  dir.write("door32.sys", "2\n" + std::to_string(kChildSocketFd) + "\n38400\nSome BBS 1.0\n1\n" + userName + "\n" +
                              userName + "\n100\n60\n1\n1\n");
  return std::make_unique<DoorProcess>(DoorProcess::Channel::Socket, dir.path,
                                       std::vector<std::string>{"-D", dir.path, "-N", "1"}, std::vector<std::string>{},
                                       terminal);
}

bool step(DoorProcess& door, const std::string& keys, const std::string& expected) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected);
}

}  // namespace

TEST(Utf8Caller, EnrolsAsJoseAndWritesInCodePage437ForEveryoneElse) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\nMaxGames -1\n");
  dir.write("PLAYER.DAT", playerImage({"Bob", "Bob Brown", 0, 100}));

  {
    auto jose = call(dir, "Jose Diaz", AnsweringTerminal::Utf8);
    ASSERT_TRUE(jose->waitFor("Would you like to join the Tournament")) << jose->output();
    ASSERT_TRUE(step(*jose, "Y", "Please enter the handle"));
    ASSERT_TRUE(step(*jose, "Jos\xC3\xA9\r", "read the instructions")) << jose->output();
    ASSERT_TRUE(step(*jose, "N", "Which: "));
    ASSERT_TRUE(step(*jose, "S", "or q)uit"));
    ASSERT_TRUE(step(*jose, "N", "send mail to:"));
    ASSERT_TRUE(step(*jose, "bob\r", "Do you mean"));
    ASSERT_TRUE(step(*jose, "Y", "To: Bob on Test BBS"));
    ASSERT_TRUE(step(*jose, "Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen \xE2\x82\xAC\x1a", "Save Message")) << jose->output();
    ASSERT_TRUE(step(*jose, "S", "Which: "));
    const std::string& seen = jose->output();
    EXPECT_NE(seen.find("Jos\xC3\xA9"), std::string::npos) << "the echo in UTF-8";
    EXPECT_NE(seen.find("\xE2\x94\x80"), std::string::npos) << "box lines as characters";
    EXPECT_EQ(seen.find("Jos\x82"), std::string::npos) << "no code-page-437 letter on a UTF-8 line";
    ASSERT_TRUE(step(*jose, "Q", "Press any key"));
    jose->send(" ");
    EXPECT_EQ(jose->wait(), 0);
  }
  const std::vector<PlayerRecord> players = storedPlayers(dir);
  ASSERT_EQ(players.size(), 2u);
  EXPECT_STREQ(players[1].handle, "Jos\x82") << "four code-page-437 bytes, as other nodes and BBSs read them";
  const std::string message = dir.read("0.MSG");
  EXPECT_EQ(message.substr(std::min(message.find("Gr"), message.size())), "Gr\x81\xE1" "e aus M\x81nchen ")
      << "the euro sign, which code page 437 lacks, was refused";
  EXPECT_NE(dir.read("ZAB1.LOG").find("Encoding UTF-8: the terminal moved 1 column"), std::string::npos)
      << dir.read("ZAB1.LOG");

  {
    auto bob = call(dir, "Bob Brown", AnsweringTerminal::Cp437);
    ASSERT_TRUE(bob->waitFor("From: Jos\x82 on Test BBS")) << bob->output();
    ASSERT_TRUE(bob->waitFor("Gr\x81\xE1" "e aus M\x81nchen")) << bob->output();
    bob->hangUp();
    bob->wait();
  }
  EXPECT_NE(dir.read("ZAB1.LOG").find("Encoding CP437: the terminal moved 3 columns"), std::string::npos);

  {
    DoorProcess bulletins(DoorProcess::Channel::Socket, dir.path, {"BULLETINS"});
    EXPECT_EQ(bulletins.wait(), 0);
  }
  EXPECT_NE(dir.read("TOP15.HTM").find("<td>Jos\xC3\xA9</td>"), std::string::npos) << dir.read("TOP15.HTM");
}
