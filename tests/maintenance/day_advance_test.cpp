// The day advance: CURRENT.DAY counted up, the current day set, and today's date written.
#include <gtest/gtest.h>

#include <fcntl.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "common/date_file.h"
#include "common/settings.h"
#include "doorkit/terminal/terminal.h"
#include "league/league_door.h"
#include "league/reset_marker.h"
#include "maintenance/day_advance.h"
#include "platform/archive_maker.h"
#include "platform/descriptor_io.h"
#include "platform/locked_file.h"
#include "players/player_file.h"
#include "support/door_harness.h"

namespace {

constexpr std::int64_t kMarch5th2026Noon = 1772712000;

class DayAdvance : public testing::Test {
 protected:
  void SetUp() override {
    door.clock().epochSeconds = kMarch5th2026Noon;
    players::currentDay = -7;
  }
  bool onScreen(const std::string& text) const { return door.screenText().find(text) != std::string::npos; }
  bool inLog(const std::string& text) const { return door.readFile("ZAB1.LOG").find(text) != std::string::npos; }

  DoorHarness door;
};

TEST_F(DayAdvance, CountsTheDayUpAndWritesTodaysDate) {
  struct Case {
    const char* name;
    bool present;
    std::string before;
    int day;
    std::string after;
  };
  const Case cases[] = {
      {"missing", false, "", 1, std::string("\x01\x00", 2)},
      {"empty", true, "", 1, std::string("\x01\x00", 2)},
      {"one byte", true, "\x07", 1, std::string("\x01\x00", 2)},
      {"day 7", true, std::string("\x07\x00", 2), 8, std::string("\x08\x00", 2)},
      {"day 255", true, std::string("\xFF\x00", 2), 256, std::string("\x00\x01", 2)},
      {"day -1", true, "\xFF\xFF", 0, std::string("\x00\x00", 2)},
      {"longer file", true, std::string("\x07\x00\xAA", 3), 8, std::string("\x08\x00\xAA", 3)},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(door.path("CURRENT.DAY"));
    std::filesystem::remove(door.path("ZAB_KS_D.DAT"));
    if (c.present) door.writeFile("CURRENT.DAY", c.before);
    maintenance::advanceDay();
    EXPECT_EQ(players::currentDay, c.day) << c.name;
    EXPECT_EQ(door.readFile("CURRENT.DAY"), c.after) << c.name;
    EXPECT_TRUE(onScreen("Advancing current day to " + std::to_string(c.day) + ".")) << c.name << '\n'
                                                                                       << door.screenText();
    EXPECT_EQ(door.readFile("ZAB_KS_D.DAT"), "03/05/26\r\n") << c.name;
  }
}

TEST_F(DayAdvance, ADayFileThatCannotBeOpenedLeavesTheDayAndStillWritesTheDate) {
  std::filesystem::create_directory(door.path("CURRENT.DAY"));
  maintenance::advanceDay();
  EXPECT_TRUE(onScreen("ERROR OPENING " + door.path("CURRENT.DAY") + " to update current day.")) << door.screenText();
  EXPECT_TRUE(inLog("ERROR Opening: " + door.path("CURRENT.DAY") + " to update current day"));
  EXPECT_FALSE(onScreen("Advancing"));
  EXPECT_EQ(players::currentDay, -7);
  EXPECT_EQ(door.readFile("ZAB_KS_D.DAT"), "03/05/26\r\n");
}

TEST_F(DayAdvance, ADateFileThatCannotBeWrittenIsReported) {
  std::filesystem::create_directory(door.path("ZAB_KS_D.DAT"));
  maintenance::advanceDay();
  EXPECT_EQ(players::currentDay, 1);
  EXPECT_TRUE(onScreen("ERROR CREATING " + door.path("ZAB_KS_D.DAT"))) << door.screenText();
  EXPECT_TRUE(inLog("ERROR Creating: ZAB_KS_D.DAT file"));
}

TEST_F(DayAdvance, ADayThatCannotBeStoredIsReported) {
  // The null device that is always full: it opens and reads, and every write fails with ENOSPC.
  std::filesystem::create_symlink("/dev/full", door.path("CURRENT.DAY"));
  maintenance::advanceDay();
  EXPECT_TRUE(onScreen("ERROR WRITING " + door.path("CURRENT.DAY") + " to update current day.")) << door.screenText();
  EXPECT_TRUE(inLog("ERROR Writing: " + door.path("CURRENT.DAY") + " to update current day"));
}

#ifndef _WIN32
// POSIX only (fork(): a second run waiting for the maintenance): tests/windows/posix_only_tests.cmake.
// Two runs find a new day at the same moment: the second waits for the first to finish and then
// finds the day done. A real second process waits on the first one's hold of the date file.
TEST_F(DayAdvance, ARunThatFindsTheDayDoneMeanwhileCountsNothing) {
  door.writeFile("CURRENT.DAY", std::string("\x04\x00", 2));
  door.writeFile("ZAB_KS_D.DAT", "03/04/26\r\n");
  // This process is the first run, in the middle of its maintenance.
  const platform::LockedOpen first =
      platform::openLocked(common::dateFilePath(), O_RDWR | O_CREAT, platform::ShareMode::DenyAll);
  ASSERT_EQ(first.status, platform::OpenStatus::Opened);
  int waiting[2];
  ASSERT_EQ(pipe(waiting), 0);
  const pid_t second = fork();
  ASSERT_GE(second, 0);
  if (second == 0) {
    platform::closeDescriptor(first.fd);  // the child's copy of the first run's hold
    close(waiting[0]);
    // Tells the first run when the second asks for its turn.
    platform::setOpenFaultHook([&, told = false](const std::string& path) mutable {
      if (path == common::dateFilePath() && !told) told = write(waiting[1], "w", 1) == 1;
      return platform::OpenStatus::Opened;
    });
    _exit(maintenance::advanceDayWhenDue() ? 1 : 0);
  }
  close(waiting[1]);
  char signal = 0;
  ASSERT_EQ(read(waiting[0], &signal, 1), 1) << "the second run never asked for its turn";
  close(waiting[0]);
  // Closing the child's copy does not end this process's hold: it is on its own open file.
  door.writeFile("CURRENT.DAY", std::string("\x05\x00", 2));
  ASSERT_TRUE(common::writeDateFile());
  platform::closeDescriptor(first.fd);
  int status = 0;
  ASSERT_EQ(waitpid(second, &status, 0), second);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second run did the maintenance again";
  EXPECT_EQ(door.readFile("CURRENT.DAY"), std::string("\x05\x00", 2));
}
#endif

// A maintenance killed in its count leaves a note; the next one goes on from there and counts
// the day only when the killed one did not store it. A note from another day is no reason to
// skip today's count, nor is one in the tail left after today's finished date.
TEST_F(DayAdvance, AMaintenanceKilledInTheCountDoesNotCountTwice) {
  struct Case {
    const char* name;
    std::string dateFile;
    std::string dayAfter;
    bool forced = false;  // MAINTAIN, which counts even when today's maintenance is done
  };
  const Case cases[] = {
      {"killed after today's count", "03/04/26\r\n03/05/26 counted\r\n", std::string("\x05\x00", 2)},
      {"killed after the day was stored", "03/04/26\r\n03/05/26 counting 5\r\n", std::string("\x05\x00", 2)},
      {"killed before the day was stored", "03/04/26\r\n03/05/26 counting 6\r\n", std::string("\x06\x00", 2)},
      {"a first count killed", "--/--/--\r\n03/05/26 counting 5\r\n", std::string("\x05\x00", 2)},
      {"a day that does not read", "03/04/26\r\n03/05/26 counting 5x\r\n", std::string("\x06\x00", 2)},
      {"a note left from yesterday", "03/03/26\r\n03/04/26 counted\r\n", std::string("\x06\x00", 2)},
      {"finished yesterday", "03/04/26\r\n", std::string("\x06\x00", 2)},
      {"a note's tail after today's date", "03/05/26\r\n03/05/26 counted\r\n", std::string("\x06\x00", 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.writeFile("CURRENT.DAY", std::string("\x05\x00", 2));
    door.writeFile("ZAB_KS_D.DAT", c.dateFile);
    if (c.forced) {
      maintenance::advanceDay();
    } else {
      EXPECT_TRUE(maintenance::advanceDayWhenDue());
    }
    EXPECT_EQ(door.readFile("CURRENT.DAY"), c.dayAfter);
    EXPECT_EQ(door.readFile("ZAB_KS_D.DAT"), "03/05/26\r\n");
  }
}

// A hang-up or SIGTERM that comes while a step waits for a busy file ends the run only once the
// step is done: here the day is counted and noted, and the run ends before the next step.
TEST_F(DayAdvance, AnEndAskedForInsideAStepWaitsForTheStepsEnd) {
  door.writeFile("CURRENT.DAY", std::string("\x04\x00", 2));
  door.writeFile("ZAB_KS_D.DAT", "03/04/26\r\n");
  door.writeFile("PLAYER.DAT", "");
  doorSettings.tournamentLength = 4;  // the check after the count would end the tournament
  int busy = 0;
  platform::setOpenFaultHook([&](const std::string& path) {
    // Past the quick retries, so that the open pauses before trying again.
    if (path.find("CURRENT.DAY") == std::string::npos || busy == 12) return platform::OpenStatus::Opened;
    if (busy++ == 0) od::kit::noteCarrierLost();  // the signal arrives; the open retries after a pause
    return platform::OpenStatus::Busy;
  });
  const int level = door.run([] { maintenance::advanceDay(); });
  platform::setOpenFaultHook({});
  EXPECT_EQ(level, 0);
  EXPECT_EQ(busy, 12);
  EXPECT_EQ(door.readFile("CURRENT.DAY"), std::string("\x05\x00", 2));
  EXPECT_EQ(door.readFile("ZAB_KS_D.DAT"), "03/04/26\r\n03/05/26 counted\r\n");
  EXPECT_TRUE(std::filesystem::exists(door.path("PLAYER.DAT"))) << "the tournament-end check did not run";
  doorSettings = DoorSettings{};
}

// The note is there while the steps after the count run, and keeps the last finished date first,
// so the new-day test still finds the maintenance due should the run die now.
TEST_F(DayAdvance, TheCountIsNotedBeforeTheStepsAfterIt) {
  door.writeFile("ZAB_KS_D.DAT", "03/04/26\r\n");
  std::string seen;
  platform::setOpenFaultHook([&](const std::string& path) {
    // The tournament-end check loads the player list after the count.
    if (path.find("PLAYER.DAT") != std::string::npos && seen.empty()) seen = door.readFile("ZAB_KS_D.DAT");
    return platform::OpenStatus::Opened;
  });
  door.writeFile("PLAYER.DAT", "");
  door.writeFile("CURRENT.DAY", std::string("\x01\x00", 2));
  doorSettings.tournamentLength = 1;  // day 2 of 1: the tournament ends, and its end reads the players
  maintenance::advanceDay();
  platform::setOpenFaultHook({});
  doorSettings = DoorSettings{};
  EXPECT_EQ(seen, "03/04/26\r\n03/05/26 counted\r\n");
  EXPECT_EQ(door.readFile("ZAB_KS_D.DAT"), "03/05/26\r\n");
}

}  // namespace

namespace {

// A forced reset that arrives with the packets of the maintenance resets the game in the first
// step; the day is then counted to 1, and the tournament-end check finds the reset length still
// set and resets once more: the maintenance ends at day 0 with no players.
TEST(DayAdvanceForcedReset, AResetArrivingDuringTheMaintenanceResetsTwiceAndEndsAtDayZero) {
  LeagueDoor league("1:1/3");
  league.door.writeFile("PLAYER.DAT", LeagueDoor::images({LeagueDoor::player("Ann", "Ann Smith", 3, 6, 700)}));
  league.door.writeFile("CURRENT.DAY", std::string("\x06\x00", 2));
  std::string marker;
  for (std::int16_t v : league::kResetMarker) {
    marker.push_back(static_cast<char>(v & 0xFF));
    marker.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  ASSERT_TRUE(makeZip(league.door.path("inbound/KS031111.001"), {{"FROMBBS.DAT", "1:1/1\r\n"}, {"ZAB_KS_N.DAT", marker}}));
  league.door.run([] { maintenance::advanceDay(); });
  const std::string shown = league.shown();
  const std::size_t found = shown.find("Forced reset message found");
  const std::size_t counted = shown.find("Advancing current day to 1.");
  ASSERT_NE(found, std::string::npos) << shown;
  ASSERT_NE(counted, std::string::npos) << shown;
  EXPECT_LT(found, counted);
  std::size_t resets = 0;
  for (std::size_t at = shown.find("FINISHED resetting."); at != std::string::npos; at = shown.find("FINISHED resetting.", at + 1))
    ++resets;
  EXPECT_EQ(resets, 2u);
  EXPECT_GT(shown.rfind("FINISHED resetting."), counted);
  EXPECT_EQ(league.door.readFile("CURRENT.DAY"), std::string("\x00\x00", 2));
  EXPECT_EQ(players::currentDay, 0);
  EXPECT_FALSE(std::filesystem::exists(league.door.path("PLAYER.DAT")));
  EXPECT_TRUE(league.files("inbound").empty());
}

}  // namespace
