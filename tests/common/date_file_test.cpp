// The new-day test against the date file, and the date file's writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/date_file.h"
#include "support/door_harness.h"

namespace {

constexpr std::int64_t kMarch5th2026Noon = 1772712000;

class NewDay : public testing::Test {
 protected:
  void SetUp() override { door.clock().epochSeconds = kMarch5th2026Noon; }
  bool onScreen(const std::string& text) const { return door.screenText().find(text) != std::string::npos; }
  bool inLog(const std::string& text) const { return door.readFile("ZAB1.LOG").find(text) != std::string::npos; }

  DoorHarness door;
};

TEST_F(NewDay, TodayIsMonthDayYearWithLeadingZeros) { EXPECT_EQ(common::todayDate(), "03/05/26"); }

// Only the finished maintenance writes the date: a second node starting meanwhile must not take
// today's maintenance for done. A fresh door directory has no date file yet and says nothing of
// it; one that has kept players or counted a day reports the file gone.
TEST(MissingDateFile, IsANewDayUntilTheDateIsWrittenAndAnErrorOnceTheDoorIsInUse) {
  struct Case {
    const char* present;  // a file of a door directory in use, or nullptr for a fresh one
    bool reported;
  };
  for (const Case c : {Case{nullptr, false}, Case{"PLAYER.DAT", true}, Case{"CURRENT.DAY", true}}) {
    DoorHarness fresh;
    fresh.clock().epochSeconds = kMarch5th2026Noon;
    if (c.present) fresh.writeFile(c.present, std::string(2, '\0'));
    const std::string what = c.present ? c.present : "a fresh door directory";
    EXPECT_TRUE(common::isNewDay()) << what;
    const std::string error = "ERROR " + fresh.path("ZAB_KS_D.DAT") + " does not exist";
    EXPECT_EQ(fresh.screenText().find(error) != std::string::npos, c.reported) << what << '\n' << fresh.screenText();
    EXPECT_EQ(fresh.readFile("ZAB1.LOG").find("ERROR: ZAB_KS_D.DAT does not exist file") != std::string::npos, c.reported)
        << what;
    EXPECT_FALSE(std::filesystem::exists(fresh.path("ZAB_KS_D.DAT"))) << what;
    EXPECT_TRUE(common::isNewDay()) << what;
    EXPECT_TRUE(common::writeDateFile()) << what;
    EXPECT_EQ(fresh.readFile("ZAB_KS_D.DAT"), "03/05/26\r\n") << what;
    EXPECT_FALSE(common::isNewDay()) << what << ": a second run on the same day";
  }
}

TEST_F(NewDay, ComparesTheFirstWordOfTheFile) {
  struct Case {
    const char* contents;
    bool newDay;
  };
  const Case cases[] = {
      {"03/05/26\r\n", false},
      {"03/05/26", false},
      {"  03/05/26 and more\n", false},
      {"03/04/26\r\n", true},
      {"03/05/2026\r\n", true},
      {"", true},
      {"\r\n", true},
  };
  for (const Case& c : cases) {
    door.writeFile("ZAB_KS_D.DAT", c.contents);
    EXPECT_EQ(common::isNewDay(), c.newDay) << '"' << c.contents << '"';
    EXPECT_EQ(door.readFile("ZAB_KS_D.DAT"), c.contents) << "the test leaves a present file alone";
  }
  EXPECT_FALSE(onScreen("ERROR"));
}

TEST_F(NewDay, ADateFileThatCannotBeWrittenIsReported) {
  // A dangling link into a missing directory: nothing to read, and nowhere to create it; the
  // door directory has kept players.
  door.writeFile("PLAYER.DAT", "");
  std::filesystem::create_symlink(door.path("gone/ZAB_KS_D.DAT"), door.path("ZAB_KS_D.DAT"));
  EXPECT_TRUE(common::isNewDay());
  EXPECT_FALSE(common::writeDateFile());
  const std::string path = door.path("ZAB_KS_D.DAT");
  EXPECT_TRUE(onScreen("ERROR " + path + " does not exist")) << door.screenText();
  EXPECT_TRUE(onScreen("ERROR CREATING " + path)) << door.screenText();
  EXPECT_TRUE(inLog("ERROR: ZAB_KS_D.DAT does not exist file"));
  EXPECT_TRUE(inLog("ERROR Creating: ZAB_KS_D.DAT file"));
}

}  // namespace
