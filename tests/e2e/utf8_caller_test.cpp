// A caller on a UTF-8 terminal through the built program, over the BBS's socket: the door finds
// out the terminal's encoding by asking it, takes "José" as the handle and "Grüße" in a message
// as the code-page-437 bytes every file holds, and a caller on a CP437 terminal, and the
// standings web page, then show them as they were typed. And a real terminal (tmux) asked the
// same way: found out as UTF-8, it draws the door's boxes and suits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/tmux_session.h"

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

TEST(Utf8Caller, ARealUtf8TerminalIsFoundOutAndShowsTheGlyphs) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  DoorDir dir;
  namespace fs = std::filesystem;
  fs::copy_file(KESTROVA_BINARY, dir.path + "ZAB_KS");
  for (const char* lib : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    fs::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + lib, dir.path + lib);
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\n");
  // The BBS hands the caller on standard input and output (DOOR32.SYS line 1: 0), an ANSI one.
  dir.write("door32.sys", "0\n0\n38400\nSome BBS 1.0\n1\nJose Diaz\nJose Diaz\n100\n60\n1\n1\n");
  {
    TmuxSession terminal(dir.path, "./ZAB_KS -D door32.sys -N 1");
    ASSERT_TRUE(terminal.waitFor("Would you like to join the Tournament")) << terminal.screen();
    EXPECT_NE(terminal.screen().find("\u250C\u2500\u2500\u2500"), std::string::npos) << terminal.screen();
    EXPECT_NE(terminal.screen().find("\u2665 \u2660 \u2666"), std::string::npos) << terminal.screen();
    terminal.type("Y");
    ASSERT_TRUE(terminal.waitFor("Please enter the handle")) << terminal.screen();
    terminal.type("Jos\xC3\xA9");
    ASSERT_TRUE(terminal.waitFor("use: Jos\xC3\xA9")) << terminal.screen();
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitFor("read the instructions")) << terminal.screen();
    terminal.type("N");
    ASSERT_TRUE(terminal.waitFor("Which:")) << terminal.screen();
    terminal.type("Q");
    ASSERT_TRUE(terminal.waitFor("Press any key")) << terminal.screen();
    terminal.type(" ");
    ASSERT_TRUE(terminal.waitFor("[ended 0]")) << terminal.screen();
  }
  EXPECT_NE(dir.read("ZAB1.LOG").find("Encoding UTF-8: the terminal moved 1 column"), std::string::npos)
      << dir.read("ZAB1.LOG");
  const std::vector<PlayerRecord> players = storedPlayers(dir);
  ASSERT_EQ(players.size(), 1u);
  EXPECT_STREQ(players[0].handle, "Jos\x82");
}

// Names past ASCII from every source meet in code page 437: the BBS name from a ZAB_KS.CFG saved
// by a UTF-8 editor, the caller's name from a UTF-8 drop file, a handle typed with a combining
// accent, and a search typed in other case. Callers on either terminal see the same letters.
// A terminal set for East Asian text draws box lines, suits and blocks two columns wide. The
// door finds it out at the start of the call and sends those glyphs as one-column ASCII, so the
// screens keep their columns.
TEST(Utf8Caller, ATerminalDrawingBoxLinesWideGetsThemAsAscii) {
  DoorDir dir;
  for (const char* lib : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    std::filesystem::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + lib, dir.path + lib);
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\n");
  std::string seen;
  {
    auto caller = call(dir, "Jose Diaz", AnsweringTerminal::Utf8WideAmbiguous);
    ASSERT_TRUE(caller->waitFor("Would you like to join the Tournament")) << caller->output();
    ASSERT_TRUE(step(*caller, "Y", "Please enter the handle"));
    ASSERT_TRUE(step(*caller, "Jos\xC3\xA9\r", "read the instructions")) << caller->output();
    ASSERT_TRUE(step(*caller, "N", "Which: "));
    ASSERT_TRUE(step(*caller, "Q", "Press any key"));
    caller->send(" ");
    EXPECT_EQ(caller->wait(), 0);
    seen = caller->output();
  }
  const auto count = [&](const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = seen.find(part); at != std::string::npos; at = seen.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\xE2\x94\x80"), 1u) << "the one box line the door measures the terminal with";
  EXPECT_EQ(count("\xE2\x95"), 0u) << "no double box line";
  EXPECT_EQ(count("\xE2\x99"), 0u) << "no suit";
  EXPECT_NE(seen.find("+-"), std::string::npos) << "the frames in ASCII";
  EXPECT_NE(dir.read("ZAB1.LOG").find("the terminal draws ambiguous-width characters wide"), std::string::npos)
      << dir.read("ZAB1.LOG");
}

TEST(Utf8Caller, Utf8ConfigDropFileAndDecomposedTypingAllBecomeCodePage437) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Z\xC3\xBCrich Caf\xC3\xA9\nMaxGames -1\n");
  dir.write("PLAYER.DAT", playerImage({"M\x81ller", "Hans M\x81ller", 0, 100}));
  {
    auto zoe = call(dir, "Zo\xC3\xAB Diaz", AnsweringTerminal::Utf8);
    ASSERT_TRUE(zoe->waitFor("Would you like to join the Tournament")) << zoe->output();
    ASSERT_TRUE(step(*zoe, "Y", "Please enter the handle"));
    ASSERT_TRUE(step(*zoe, "Zoe\xCC\x88\r", "read the instructions")) << zoe->output();
    ASSERT_TRUE(step(*zoe, "N", "Which: "));
    ASSERT_TRUE(step(*zoe, "S", "or q)uit"));
    ASSERT_TRUE(step(*zoe, "N", "send mail to:"));
    ASSERT_TRUE(step(*zoe, "m\xC3\x9CLLER\r", "Do you mean")) << zoe->output();
    // The screen as the caller's terminal shows it, read back into code page 437.
    EXPECT_NE(zoe->screen().find("Do you mean M\x81ller on Z\x81rich Caf\x82"), std::string::npos) << zoe->screen();
    ASSERT_TRUE(step(*zoe, "Y", "To: "));
    ASSERT_TRUE(step(*zoe, "Hallo\x1a", "Save Message")) << zoe->output();
    ASSERT_TRUE(step(*zoe, "S", "Which: "));
    ASSERT_TRUE(step(*zoe, "Q", "Press any key"));
    zoe->send(" ");
    EXPECT_EQ(zoe->wait(), 0);
  }
  const std::vector<PlayerRecord> players = storedPlayers(dir);
  ASSERT_EQ(players.size(), 2u);
  EXPECT_STREQ(players[1].handle, "Zo\x89") << "the decomposed letter stored as the one byte";
  EXPECT_STREQ(players[1].userName, "Zo\x89 Diaz");
  EXPECT_EQ(dir.read("ZAB_KS.CFG"), "SystemName Z\xC3\xBCrich Caf\xC3\xA9\nMaxGames -1\n") << "the door only reads it";

  {
    // The drop file names him in UTF-8; his record holds code page 437: he is a returning player.
    auto muller = call(dir, "Hans M\xC3\xBCller", AnsweringTerminal::Cp437);
    ASSERT_TRUE(muller->waitFor("From: Zo\x89 on Z\x81rich Caf\x82")) << muller->output();
    muller->hangUp();
    muller->wait();
  }
  EXPECT_EQ(storedPlayers(dir).size(), 2u) << "no second record for the same caller";
}
