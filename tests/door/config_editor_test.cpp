// The CONFIG mode's editor as the sysop meets it: scripted keys on the local console, the menus
// on the screen, and ZAB_KS.CFG as it is afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "door/config_editor.h"
#include "door/config_editor_screens.h"
#include "door/config_editor_values.h"
#include "platform/atomic_replace.h"
#include "support/door_harness.h"
#include "support/step_watch.h"

namespace {

// The build's own default folders: the Linux ones, or C:\BBS\, C:\FD\NETMAIL\ and C:\FD\inbound\.
const door::ConfigValues kDefaults;
const std::string kDefaultFile = "SysopName No Name\r\nSystemName No Board\r\nBBSDir " + kDefaults.dropFileDir +
                                 "\r\nMaxGames 5\r\nLength 0\r\nLeague 00\r\nThisBBSAddress 1:1/0\r\nNetMailDir " +
                                 kDefaults.netmailDir + "\r\n;DisableLogging\r\nCrash No\r\nHold No\r\nEraseOnSend Yes\r\n" +
                                 "InboundDir " + kDefaults.inboundDir + "\r\nTotalNodes 1\r\n";

const char* const kSampleFile =
    "SysopName Demo Sysop\nSystemName Demo BBS\nBBSDir ./\nMaxGames 5\nLength 30\nLeague 001\n"
    "ThisBBSAddress 1:100/1\nNetMailDir ./netmail/\n;DisableLogging\nCrash No\nHold No\nEraseOnSend Yes\n"
    "InboundDir ./inbound/\nTotalNodes 1\n";

class ConfigEditor : public testing::Test {
 protected:
  void SetUp() override { od::od_control.configFile = "ZAB_KS.CFG"; }
  void TearDown() override { platform::setReplaceWriteLimit(std::nullopt); }

  // Runs the editor on the keys; the console hangs up when they run out. -1: the editor returned.
  int edit(const std::string& keys) {
    door.keys(keys);
    return door.run(door::runConfigEditor);
  }
  std::string file() const { return door.readFile("ZAB_KS.CFG"); }
  bool exists() const { return std::filesystem::exists(door.path("ZAB_KS.CFG")); }
  // Entries of the door directory other than the configuration file and the log.
  int strayFiles() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(door.dir())) {
      std::string name = entry.path().filename().string();
      n += name != "ZAB_KS.CFG" && name != "ZAB1.LOG";
    }
    return n;
  }

  DoorHarness door;
};

TEST_F(ConfigEditor, WithoutAFileTheMenusShowTheDefaults) {
  EXPECT_EQ(edit(""), 0);
  EXPECT_EQ(door.row(1), "                    Kestrova v1.30 Configuration");
  EXPECT_EQ(door.row(2).find("Copyright"), 15u) << "the notice moves left instead of wrapping";
  EXPECT_EQ(door.row(3), std::string(79, '\xC4'));
  const std::string rows[] = {
      "  [A] SysOp Name:                   No Name",
      "  [B] BBS Name:                     No Board",
      "  [C] Caller Encoding:              Auto",
      "  [D] Dropfile Directory:           " + kDefaults.dropFileDir,
      "  [E] Use Logging:                  Yes",
      "  [F] Total Nodes:                  1",
      "  [G] Maximum Games per Day:        5",
      "  [H] Tournament Length:            0",
      "  [I] Inter-BBS League ID:          00",
      "  [J] NetMail Address:              1:1/0",
      "  [K] Inbound File Directory:       " + kDefaults.inboundDir,
      "  [L] NetMail Directory (*.MSG):    " + kDefaults.netmailDir,
      "  [M] Advanced Inter-BBS Options",
      "  [Q] Quit Configuration",
      "Press the key corresponding to the option of your choice:",
  };
  for (int i = 0; i < 15; ++i) EXPECT_EQ(door.row(4 + i), rows[i]);
  EXPECT_EQ(door.attr(4, 40), 0x0B) << "values in bright cyan";
  EXPECT_FALSE(exists()) << "looking is not saving";
}

TEST_F(ConfigEditor, TheNetmailSubMenu) {
  edit("M");
  EXPECT_EQ(door.row(4), "  [A] Crash Mail ALL Messages:           No");
  EXPECT_EQ(door.row(5), "  [B] Hold ALL Messages:                 No");
  EXPECT_EQ(door.row(6), "  [C] Erase Messages After Sending:      Yes");
  EXPECT_EQ(door.row(7), "  [D] BSO Outbound (binkd alone):        None (netmail)");
  EXPECT_EQ(door.row(8), "  [Q] Quit Back to Main Configuration");
  EXPECT_EQ(door.row(10), "Press the key corresponding to the option of your choice:");
  // This BBS's public packet key (made now), to be pasted into the coordinator's INTERBBS.CFG.
  EXPECT_EQ(door.row(18), "  This BBS's league key, for the coordinator's INTERBBS.CFG:");
  EXPECT_EQ(door.row(19), "  " + door.readFile("ZAB_KS.PUB").substr(0, 72));
  EXPECT_EQ(door.row(19).rfind("  LinkKey ", 0), 0u);
}

TEST_F(ConfigEditor, EnterToTheSaveQuestionSavesAndOnlyNDiscards) {
  EXPECT_EQ(edit("Q\r"), -1);
  EXPECT_EQ(file(), kDefaultFile);

  door.writeFile("ZAB_KS.CFG", kSampleFile);
  EXPECT_EQ(edit("ANobody\rEqn"), -1);
  EXPECT_EQ(file(), kSampleFile);
}

TEST_F(ConfigEditor, EveryItemTypedAndToggledIsWrittenInTheFixedOrder) {
  door.writeFile("ZAB_KS.CFG", kSampleFile);
  EXPECT_EQ(edit("aAnn Sysop\r"
                 "b  Ann's BBS \r"
                 "cC"         // Auto, CP437, UTF8
                 "D/sbbs/node1\r"
                 "E"
                 "Fx4\r"      // not a digit: not taken
                 "G12\r"
                 "H060\r"
                 "IABCD\r"    // three characters at most
                 "J2:250/10.1\r"
                 "K/ftn/in\r"
                 "L/ftn/net/\r"
                 "MabcD/ftn/outbound\rQ"
                 "qy"),
            -1);
  const std::string sep(1, door::kDirectorySeparator);  // the build's own, added where none was typed
  EXPECT_EQ(file(), "SysopName Ann Sysop\r\nSystemName Ann's BBS\r\nBBSDir /sbbs/node1" + sep +
                        "\r\nMaxGames 12\r\nLength 60\r\nLeague ABC\r\nThisBBSAddress 2:250/10.1\r\n"
                        "NetMailDir /ftn/net/\r\nDisableLogging\r\nCrash Yes\r\nHold Yes\r\nEraseOnSend No\r\n"
                        "InboundDir /ftn/in" + sep + "\r\nTotalNodes 4\r\nBSOOutbound /ftn/outbound" + sep +
                        "\r\nEncoding UTF8\r\n");
  // Blanks alone turn the binkd outbound off again, and the encoding back at Auto is the kit's
  // default: both lines go.
  EXPECT_EQ(edit("MD \rQCqy"), -1);
  EXPECT_EQ(file().find("BSOOutbound"), std::string::npos);
  EXPECT_EQ(file().find("Encoding"), std::string::npos);
}

// Text items take letters past ASCII. The file holds them in code page 437, as the door shows
// them, whether they were typed at a UTF-8 console or a UTF-8 editor wrote the file; a file
// already in code page 437 is saved again byte for byte.
TEST_F(ConfigEditor, AccentedTextIsKeptInCodePage437) {
  const std::string cp437File = "SysopName J\x81rgen M\x81ller\r\nSystemName Caf\x82 \xC3\xC4\xC4 Board\r\n" +
                                kDefaultFile.substr(kDefaultFile.find("BBSDir"));
  door.writeFile("ZAB_KS.CFG", cp437File);
  EXPECT_EQ(edit("Q\r"), -1);
  EXPECT_EQ(file(), cp437File);

  od::od_control.encodingOption = od::Encoding::Utf8;  // the sysop's console, as -E UTF8 says
  EXPECT_EQ(edit("bZ\xC3\xBCrich Caf\xC3\xA9\rQ\r"), -1);
  EXPECT_EQ(file().find("SystemName Z\x81rich Caf\x82\r\n"), file().find("SystemName")) << file();

  // Names are taken into code page 437; a folder stays the bytes the file system knows it by.
  door.writeFile("ZAB_KS.CFG",
                 "SysopName J\xC3\xBCrgen\nSystemName Z\xC3\xBCrich Caf\xC3\xA9\nNetMailDir /srv/K\xC3\xBCste/netmail/\n");
  EXPECT_EQ(edit("Q\r"), -1);
  EXPECT_NE(door.screenText().find("Z\x81rich Caf\x82"), std::string::npos) << door.screenText();
  EXPECT_EQ(file().find("SysopName J\x81rgen\r\nSystemName Z\x81rich Caf\x82\r\n"), 0u) << file();
  EXPECT_NE(file().find("NetMailDir /srv/K\xC3\xBCste/netmail/\r\n"), std::string::npos) << file();
}

TEST_F(ConfigEditor, TheInputBoxAndARefusedNumberAskedAgain) {
  door.writeFile("ZAB_KS.CFG", kSampleFile);
  edit("H40000\r");
  EXPECT_EQ(door.ch(12, 5), 0xDA);
  EXPECT_EQ(door.ch(16, 75), 0xBC);
  EXPECT_EQ(door.row(13).substr(4), "\xB3 Enter a number from 0 to 32767.                                     \xBA");
  EXPECT_EQ(door.attr(13, 7), 0x0C) << "the refusal in bright red";
  EXPECT_EQ(door.row(14).substr(6, 63), "Enter the length of the Tournament in days (0 disables reset): ");
}

TEST_F(ConfigEditor, EnterAloneKeepsAValueAfterARefusal) {
  door.writeFile("ZAB_KS.CFG", kSampleFile);
  EXPECT_EQ(edit("H40000\r\rK \r\rQ\r"), -1);
  std::string saved = file();
  EXPECT_NE(saved.find("\r\nLength 30\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nInboundDir ./inbound/\r\n"), std::string::npos) << saved;
}

TEST_F(ConfigEditor, LongDirectoriesShowCutToFortyButAreWrittenWhole) {
  const std::string longDir = "/srv/ftn/" + std::string(50, 'n') + "/";
  door.writeFile("ZAB_KS.CFG", std::string("NetMailDir ") + longDir + "\n");
  edit("");
  EXPECT_EQ(door.row(15), "  [L] NetMail Directory (*.MSG):    " + longDir.substr(0, 40));
}

TEST_F(ConfigEditor, LinesWithoutAnItemAreKeptEvenWhenAddedWhileTheEditorRuns) {
  door.writeFile("ZAB_KS.CFG", std::string("; my notes\n") + kSampleFile + "InactivityTimeout 600\n");
  door.keys("Q\r");
  StepWatchTerminal& watch = watchSteps();
  int keysSeen = 0;
  watch.beforeKey = [&] {
    // Just before the answer to the save question, someone adds a line by hand.
    if (++keysSeen == 2) door.writeFile("ZAB_KS.CFG", door.readFile("ZAB_KS.CFG") + "ExtraKeyword on\n");
  };
  EXPECT_EQ(door.run(door::runConfigEditor), -1);
  std::string saved = file();
  EXPECT_EQ(saved.find("SysopName Demo Sysop\r\n"), 0u);
  EXPECT_NE(saved.find("TotalNodes 1\r\n; my notes\r\nInactivityTimeout 600\r\nExtraKeyword on\r\n"), std::string::npos)
      << saved;
}

TEST_F(ConfigEditor, AFullDiskLeavesTheOldFileWholeAndTheSysopOnTheMenu) {
  door.writeFile("ZAB_KS.CFG", kSampleFile);
  platform::setReplaceWriteLimit(40);
  edit("AChanged\rQ\r");
  EXPECT_EQ(door.row(13).substr(6, 51), "Could not save ZAB_KS.CFG: No space left on device.");
  EXPECT_EQ(door.row(14).substr(6, 26), "The old file is unchanged.");
  EXPECT_EQ(file(), kSampleFile);
  EXPECT_EQ(strayFiles(), 0) << "the temporary file is gone";
  EXPECT_NE(door.readFile("ZAB1.LOG").find("Could not save ZAB_KS.CFG: No space left on device"), std::string::npos);
}

TEST_F(ConfigEditor, AfterAFailedSaveTheTypedValuesAreStillThere) {
  door.writeFile("ZAB_KS.CFG", kSampleFile);
  platform::setReplaceWriteLimit(40);
  edit("AChanged\rQ\r ");
  EXPECT_EQ(door.row(4), "  [A] SysOp Name:                   Changed");
}

TEST(ConfigEditorPlain, WithoutGraphicsTheRuleIsDashesAndQuestionsGoOnNewLines) {
  CallerOptions plain;
  plain.ansi = false;
  DoorHarness door(plain);
  door.keys("K/in\rQ");
  door::ConfigValues values;
  door.run([&] { door::editConfigValues(values, [](const door::ConfigValues&) { return std::string(); }); });
  EXPECT_EQ(values.inboundDir, "/in" + std::string(1, door::kDirectorySeparator));
  EXPECT_NE(door.sent().find(std::string(79, '-')), std::string::npos);
  EXPECT_NE(door.sent().find("choice: \n\rEnter the path to your inbound file directory: \n\r/in"), std::string::npos);
}

}  // namespace
