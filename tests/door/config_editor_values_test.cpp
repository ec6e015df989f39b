// The configuration editor's pure parts: ZAB_KS.CFG's text read into the editor's values and
// written back in its fixed line order, and the rules every typed answer is held to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/config_editor_items.h"
#include "door/config_editor_values.h"

namespace {

using door::ConfigItem;
using door::ConfigValues;

// With the build's own default folders (DefaultsAreTheBuildsOwnFolders).
const ConfigValues kDefaults;
const std::string kDefaultFile =
    "SysopName No Name\r\n"
    "SystemName No Board\r\n"
    "BBSDir " + kDefaults.dropFileDir + "\r\n"
    "MaxGames 5\r\n"
    "Length 0\r\n"
    "League 00\r\n"
    "ThisBBSAddress 1:1/0\r\n"
    "NetMailDir " + kDefaults.netmailDir + "\r\n"
    ";DisableLogging\r\n"
    "Crash No\r\n"
    "Hold No\r\n"
    "EraseOnSend Yes\r\n"
    "InboundDir " + kDefaults.inboundDir + "\r\n"
    "TotalNodes 1\r\n";

TEST(ConfigEditorFile, DefaultsAreTheFourteenLinesInTheirOrder) {
  EXPECT_EQ(door::formatConfigFile(ConfigValues{}), kDefaultFile);
}

TEST(ConfigEditorFile, EveryValueLandsOnItsOwnLineAndLongValuesAreWrittenWhole) {
  ConfigValues v;
  v.sysopName = "Ann Sysop";
  v.bbsName = "The Board";
  v.dropFileDir = "/sbbs/node1/";
  v.useLogging = false;
  v.totalNodes = "4";
  v.maxGames = "-1";  // written by hand for no limit; the editor cannot type it but keeps it
  v.tournamentLength = "30";
  v.leagueId = "007";
  v.netmailAddress = "2:250/10.1";
  v.inboundDir = "/ftn/" + std::string(60, 'i') + "/";
  v.netmailDir = "/ftn/netmail/";
  v.crash = true;
  v.hold = true;
  v.eraseOnSend = false;
  v.otherLines = {"InactivityTimeout 600", "; a note of the sysop's"};
  EXPECT_EQ(door::formatConfigFile(v),
            "SysopName Ann Sysop\r\nSystemName The Board\r\nBBSDir /sbbs/node1/\r\nMaxGames -1\r\nLength 30\r\n"
            "League 007\r\nThisBBSAddress 2:250/10.1\r\nNetMailDir /ftn/netmail/\r\nDisableLogging\r\n"
            "Crash Yes\r\nHold Yes\r\nEraseOnSend No\r\nInboundDir /ftn/" +
                std::string(60, 'i') +
                "/\r\nTotalNodes 4\r\n"
                "InactivityTimeout 600\r\n; a note of the sysop's\r\n");
}

TEST(ConfigEditorFile, ReadingWhatWasWrittenGivesTheSameFile) {
  ConfigValues v;
  v.sysopName = "Name with  two blanks";
  v.useLogging = false;
  v.hold = true;
  v.bsoOutbound = "/ftn/outbound/";
  v.otherLines = {"InactivityTimeout 90"};
  std::string text = door::formatConfigFile(v);
  EXPECT_EQ(door::formatConfigFile(door::readConfigValues(text)), text);
  EXPECT_EQ(door::formatConfigFile(door::readConfigValues(kDefaultFile)), kDefaultFile);
}

TEST(ConfigEditorFile, ReadsByKeywordSoCommentsAndOtherOrdersDoNotShiftValues) {
  // The shipped sample starts with two comment lines; read by position its values would all
  // land one or two items off.
  ConfigValues v = door::readConfigValues(
      "; Kestrova door configuration.\n"
      "; Lines starting with ';' are comments.\n"
      "totalnodes 3\n"
      "  SYSOPNAME   Demo Sysop  \n"
      "NetMailDir ./netmail/\n"
      "\n"
      "InactivityTimeout 600\n"
      "MaxGames 5\n"
      "MAX_GAMES 7\n"
      "League 001\n"
      "League 002\n");
  EXPECT_EQ(v.sysopName, "Demo Sysop");
  EXPECT_EQ(v.totalNodes, "3");
  EXPECT_EQ(v.netmailDir, "./netmail/");
  EXPECT_EQ(v.maxGames, "7") << "both spellings are the daily limit; the last line wins";
  EXPECT_EQ(v.leagueId, "002");
  EXPECT_EQ(v.bbsName, "No Board") << "a keyword the file lacks shows its default";
  EXPECT_EQ(v.otherLines, (std::vector<std::string>{"; Kestrova door configuration.",
                                                    "; Lines starting with ';' are comments.",
                                                    "InactivityTimeout 600"}));
}

TEST(ConfigEditorFile, LoggingAndNetmailFlags) {
  struct Case {
    const char* text;
    bool useLogging, crash, hold, eraseOnSend;
  } cases[] = {
      {";DisableLogging\r\n", true, false, false, true},
      {"  ;disablelogging\r\n", true, false, false, true},
      {"DisableLogging\r\n", false, false, false, true},
      {"DISABLELOGGING\r\n", false, false, false, true},
      {"Crash YES\r\nHold yes\r\nEraseOnSend no\r\n", true, true, true, false},
      {"Crash maybe\r\nHold\r\nEraseOnSend perhaps\r\n", true, false, false, true},
      {"Crash Yes\r\nCrash No\r\n", true, false, false, true},
  };
  for (const Case& c : cases) {
    ConfigValues v = door::readConfigValues(c.text);
    EXPECT_EQ(v.useLogging, c.useLogging) << c.text;
    EXPECT_EQ(v.crash, c.crash) << c.text;
    EXPECT_EQ(v.hold, c.hold) << c.text;
    EXPECT_EQ(v.eraseOnSend, c.eraseOnSend) << c.text;
    EXPECT_TRUE(v.otherLines.empty()) << c.text;
  }
}

const ConfigItem& mainItem(char letter) {
  for (const ConfigItem& item : door::mainMenuItems())
    if (item.letter == letter) return item;
  throw std::logic_error("no such item");
}

TEST(ConfigEditorItems, MenuLettersAndInputLengths) {
  std::string letters;
  for (const ConfigItem& item : door::mainMenuItems()) letters += item.letter;
  EXPECT_EQ(letters, "ABCDEFGHIJKL");
  struct Length {
    char letter;
    int input;
  } lengths[] = {{'A', 80}, {'B', 80}, {'D', 128}, {'F', 4}, {'G', 4}, {'H', 5}, {'I', 3}, {'J', 23}, {'K', 127}, {'L', 127}};
  for (const Length& l : lengths) EXPECT_EQ(mainItem(l.letter).inputLength, l.input) << l.letter;
}

TEST(ConfigEditorItems, TheCallersEncodingStepsThroughItsValues) {
  const ConfigItem& item = mainItem('C');
  const char* const steps[][2] = {
      {"Auto", "CP437"}, {"cp437", "UTF8"}, {"UTF8", "Auto"}, {"utf-8", "Auto"}, {"", "Auto"},
  };
  for (const auto& step : steps) EXPECT_EQ(door::nextChoice(item, step[0]), step[1]) << step[0];
  EXPECT_EQ(door::readConfigValues("encoding utf-8\r\n").encoding, "utf-8") << "kept as the file has it";
}

TEST(ConfigEditorItems, TypedAnswers) {
  const std::string path126 = "/" + std::string(125, 'p');
  const std::string sep(1, door::kDirectorySeparator);  // the build's own
  struct Case {
    const char* name;
    char letter;
    std::string typed, old;
    bool accepted;
    std::string result;  // the value stored, or the start of the refusal
  } cases[] = {
      {"EnterAloneKeepsText", 'A', "", "Old Name", true, "Old Name"},
      {"EnterAloneKeepsDirectory", 'K', "", "/in/", true, "/in/"},
      {"EnterAloneKeepsNumber", 'H', "", "30", true, "30"},
      {"TextLosesOuterBlanks", 'B', "  My BBS  ", "x", true, "My BBS"},
      {"BlanksAloneEmptyText", 'I', "   ", "001", true, ""},
      {"DirectoryGetsItsSlash", 'K', "/ftn/in", "", true, "/ftn/in" + sep},
      {"WindowsDirectoryGetsTheBuildsSeparator", 'K', "C:\\FD\\IN", "", true, "C:\\FD\\IN" + sep},
      {"DirectoryWithSlashUnchanged", 'L', "/ftn/net/", "", true, "/ftn/net/"},
      {"BackslashCountsAsTheEnd", 'D', "C:\\BBS\\", "", true, "C:\\BBS\\"},
      {"BlankDirectoryRefused", 'D', "  ", "/bbs/", false, "Type a directory"},
      {"FullLengthDirectoryWithItsSlash", 'K', path126 + "/", "", true, path126 + "/"},
      {"RoomForTheSlash", 'K', path126, "", true, path126 + sep},
      {"NoRoomForTheSlash", 'L', path126 + "q", "", false, "No room for the closing " + sep + ": use at most 126"},
      {"DropDirectoryMayTakeAll128", 'D', std::string(128, 'd'), "", true, std::string(128, 'd') + sep},
      {"LeadingZerosDropped", 'G', "0007", "5", true, "7"},
      {"ZeroGamesAllowed", 'G', "0", "5", true, "0"},
      {"LengthAtTheTop", 'H', "32767", "0", true, "32767"},
      {"LengthPastTheDoorsRange", 'H', "32768", "0", false, "Enter a number from 0 to 32767."},
      {"NoNodes", 'F', "0", "1", false, "Enter a number from 1 to 9999."},
  };
  for (const Case& c : cases) {
    door::TypedAnswer answer = door::acceptTypedAnswer(mainItem(c.letter), c.typed, c.old);
    EXPECT_EQ(answer.accepted, c.accepted) << c.name;
    if (c.accepted) EXPECT_EQ(answer.value, c.result) << c.name;
    else EXPECT_EQ(answer.refusal.rfind(c.result, 0), 0u) << c.name << ": " << answer.refusal;
  }
}

}  // namespace

// Without a file each build shows and saves its own system's folders.
TEST(ConfigEditorValues, DefaultsAreTheBuildsOwnFolders) {
  const door::ConfigValues v;
  const bool windows = door::kDirectorySeparator == '\\';
  EXPECT_EQ(v.dropFileDir, windows ? "C:\\BBS\\" : "/bbs/");
  EXPECT_EQ(v.inboundDir, windows ? "C:\\FD\\inbound\\" : "/var/spool/ftn/inbound/");
  EXPECT_EQ(v.netmailDir, windows ? "C:\\FD\\NETMAIL\\" : "/var/spool/ftn/netmail/");
}
