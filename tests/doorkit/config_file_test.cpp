// The configuration reader: the kit's keywords, and every other line to the callback in order.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "doorkit/session/config_file.h"
#include "doorkit/terminal/cp437.h"

using od::kit::applyConfigLines;
using od::kit::parseConfigText;

TEST(ConfigFile, KitKeywordsKeptOthersToCallbackInOrder) {
  std::string text =
      "; a comment line\r\n"
      "SYSOPNAME  Jane Sysop \r\n"
      "systemname Night Owl BBS\n"
      "  ;indented comment\n"
      "\n"
      "MaxGames 5\r\n"
      "bbsdir\t/bbs/node1\n"
      "Length\n"
      "MAX_GAMES 7\n"
      ";DisableLogging\n"
      "InactivityTimeout 120\n"
      "League   001  ";
  od::ODControl control;
  std::vector<std::pair<std::string, std::string>> seen;
  control.configCallback = [&](const std::string& k, const std::string& v) { seen.emplace_back(k, v); };
  applyConfigLines(parseConfigText(text), control);

  EXPECT_EQ(control.sysopName, "Jane Sysop");
  EXPECT_EQ(control.systemName, "Night Owl BBS");
  EXPECT_EQ(control.bbsDir, "/bbs/node1");
  EXPECT_FALSE(control.loggingDisabled);  // only commented out
  EXPECT_EQ(control.inactivitySeconds, 120);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"MaxGames", "5"}, {"Length", ""}, {"MAX_GAMES", "7"}, {"League", "001"}};
  EXPECT_EQ(seen, expected);
}

TEST(ConfigFile, TheCallersEncoding) {
  const struct {
    const char* text;
    od::Encoding encoding;
    std::vector<std::string> notes;
  } cases[] = {
      {"Encoding UTF8\n", od::Encoding::Utf8, {}},
      {"ENCODING cp437\r\n", od::Encoding::Cp437, {}},
      {"Encoding UTF8\nEncoding Auto\n", od::Encoding::Auto, {}},
      {"Encoding UTF8\nEncoding Latin1\n", od::Encoding::Auto,
       {"Encoding \"Latin1\" names no encoding (Auto, CP437 or UTF8): Auto is used, the caller's terminal is asked"}},
      {"Encoding\n", od::Encoding::Auto,
       {"Encoding \"\" names no encoding (Auto, CP437 or UTF8): Auto is used, the caller's terminal is asked"}},
  };
  for (const auto& c : cases) {
    od::ODControl control;
    bool handedOn = false;
    control.configCallback = [&](const std::string&, const std::string&) { handedOn = true; };
    EXPECT_EQ(applyConfigLines(parseConfigText(c.text), control), c.notes) << c.text;
    EXPECT_EQ(control.encodingSetting, c.encoding) << c.text;
    EXPECT_FALSE(handedOn) << "the kit's own keyword";
  }
}

TEST(ConfigFile, InactivityTimeoutHeldInRange) {
  const std::pair<const char*, int> cases[] = {{"-5", 0}, {"soon", 0}, {"4294967396", INT_MAX}};
  for (const auto& [value, seconds] : cases) {
    od::ODControl control;
    applyConfigLines(parseConfigText(std::string("InactivityTimeout ") + value), control);
    EXPECT_EQ(control.inactivitySeconds, seconds) << value;
  }
}

TEST(ConfigFile, DuplicatesAndDisableLogging) {
  od::ODControl control;
  int calls = 0;
  control.configCallback = [&](const std::string&, const std::string&) { ++calls; };
  applyConfigLines(parseConfigText("SystemName First\nDisableLogging\nSystemName Second\n"), control);
  EXPECT_EQ(control.systemName, "Second");
  EXPECT_TRUE(control.loggingDisabled);
  EXPECT_EQ(calls, 0);
}

TEST(ConfigFile, OverLongLineIsCut) {
  std::string text = "NetMailDir " + std::string(400, 'x') + "\nLeague 002\n";
  auto lines = parseConfigText(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].value.size(), od::kit::kMaxConfigLine - 11);
  EXPECT_EQ(lines[1].keyword, "League");
}

TEST(ConfigFile, MissingFileChangesNothing) {
  od::ODControl control;
  control.systemName = "Kept";
  std::vector<std::string> notes;
  EXPECT_FALSE(od::kit::applyConfigFile("no-such-dir/ZAB_KS.CFG", control, notes));
  EXPECT_EQ(control.systemName, "Kept");
  EXPECT_TRUE(notes.empty());
}

// A file a UTF-8 editor wrote: the names shown to callers are taken into code page 437, every
// other value (a folder above all, which the file system knows by its own bytes) stays as it is.
TEST(ConfigFile, Utf8NamesBecomeCodePage437AndPathsStayAsWritten) {
  const std::string dir = testing::TempDir() + "kestrova_cfg_utf8";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/ZAB_KS.CFG", std::ios::binary)
      << "SystemName Z\xC3\xBCrich Caf\xC3\xA9\r\nSysopName J\xC3\xBCrgen\r\nNetMailDir /srv/K\xC3\xBCste/netmail/\r\n";
  od::ODControl control;
  std::string netmailDir;
  control.configCallback = [&](const std::string& keyword, const std::string& value) {
    if (keyword == "NetMailDir") netmailDir = value;
  };
  std::vector<std::string> notes;
  ASSERT_TRUE(od::kit::applyConfigFile(dir + "/ZAB_KS.CFG", control, notes, od::kit::utf8TextToCp437));
  EXPECT_EQ(control.systemName, "Z\x81rich Caf\x82");
  EXPECT_EQ(control.sysopName, "J\x81rgen");
  EXPECT_EQ(netmailDir, "/srv/K\xC3\xBCste/netmail/");
  std::filesystem::remove_all(dir);
}
