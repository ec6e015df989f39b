// The built program in CONFIG mode in a real terminal (tmux, 80x25), on a door directory holding
// the shipped sample configuration with one line of the sysop's own added: one value of each kind
// is changed (text, directory, number, a switch on each menu), the sysop leaves and saves, and
// ZAB_KS.CFG is read back. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/door_dir.h"
#include "e2e/tmux_session.h"

TEST(ConfigEditorInTmux, ChangeOneValueOfEachKindLeaveAndReadTheFileBack) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  DoorDir dir;
  namespace fs = std::filesystem;
  fs::copy_file(KESTROVA_BINARY, dir.path + "ZAB_KS");
  fs::copy_file(std::string(KESTROVA_SOURCE_DIR) + "/docs/ZAB_KS.CFG", dir.path + "ZAB_KS.CFG");
  dir.write("ZAB_KS.CFG", dir.read("ZAB_KS.CFG") + "InactivityTimeout 600\n");

  TmuxSession console(dir.path, "./ZAB_KS CONFIG");
  ASSERT_TRUE(console.waitFor("Press the key corresponding to the option of your choice:")) << console.screen();
  EXPECT_NE(console.screen().find("[A] SysOp Name:                   Demo Sysop"), std::string::npos)
      << console.screen();

  console.type("A");
  ASSERT_TRUE(console.waitFor("Enter the SysOp Name:")) << console.screen();
  console.type("Jane Sysop");
  console.press("Enter");
  ASSERT_TRUE(console.waitFor("SysOp Name:                   Jane Sysop")) << console.screen();

  console.type("K");
  ASSERT_TRUE(console.waitFor("Enter the path to your inbound file directory:")) << console.screen();
  console.type("/srv/ftn/in");
  console.press("Enter");
  ASSERT_TRUE(console.waitFor("Inbound File Directory:       /srv/ftn/in/")) << console.screen();

  console.type("G");
  ASSERT_TRUE(console.waitFor("Enter the Maximum number of games")) << console.screen();
  console.type("8");
  console.press("Enter");
  ASSERT_TRUE(console.waitFor("Maximum Games per Day:        8")) << console.screen();

  console.type("E");
  ASSERT_TRUE(console.waitFor("Use Logging:                  No")) << console.screen();

  console.type("M");
  ASSERT_TRUE(console.waitFor("Quit Back to Main Configuration")) << console.screen();
  console.type("A");
  ASSERT_TRUE(console.waitFor("Crash Mail ALL Messages:           Yes")) << console.screen();
  console.type("Q");
  ASSERT_TRUE(console.waitFor("Quit Configuration")) << console.screen();

  console.type("Q");
  ASSERT_TRUE(console.waitFor("Save any changes (Y/n)?")) << console.screen();
  console.type("Y");
  ASSERT_TRUE(console.waitFor("[ended 0]")) << console.screen();

  EXPECT_EQ(dir.read("ZAB_KS.CFG"),
            "SysopName Jane Sysop\r\nSystemName Kestrova Demo BBS\r\nBBSDir ./\r\nMaxGames 8\r\nLength 30\r\n"
            "League 001\r\nThisBBSAddress 1:100/1\r\nNetMailDir ./netmail/\r\nDisableLogging\r\nCrash Yes\r\n"
            "Hold No\r\nEraseOnSend Yes\r\nInboundDir /srv/ftn/in/\r\nTotalNodes 1\r\n"
            "; Kestrova door configuration. One setting per line: keyword, blanks, value.\r\n"
            "; Lines starting with ';' are comments. Keywords are not case-sensitive.\r\n"
            "InactivityTimeout 600\r\n");
  EXPECT_NE(dir.read("ZAB1.LOG").find("Configuring Program"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}
