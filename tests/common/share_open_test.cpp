// The collision-retry opens as a caller meets them: how many attempts and pauses a busy file
// costs, what appears on the screen, and a real second process holding the player file.
#include <gtest/gtest.h>

#include <fcntl.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <string>

#include "platform/locked_file.h"
#include "platform/paths.h"
#include "common/share_open.h"
#include "support/door_harness.h"

namespace {

using platform::OpenStatus;

bool shows(const DoorHarness& door, const std::string& text) {
  return door.screenText().find(text) != std::string::npos;
}

class ShareOpen : public ::testing::Test {
 protected:
  void TearDown() override { platform::setOpenFaultHook({}); }

  // The first `conflicts` attempts meet a busy file; attempts_ counts every attempt.
  void busyFor(int conflicts) {
    platform::setOpenFaultHook([this, conflicts](const std::string&) {
      return ++attempts_ <= conflicts ? OpenStatus::Busy : OpenStatus::Opened;
    });
  }

  DoorHarness door_;
  int attempts_ = 0;
};

struct RetryCase {
  int conflicts;
  bool opened;
  int attempts;
  int pauses;
  bool collisionShown;
};

// 10 quick retries, then a 50 ms pause before each of the next 40; 51 attempts in all.
const RetryCase kRetryCases[] = {
    {0, true, 1, 0, false},   {10, true, 11, 0, false}, {11, true, 12, 1, false}, {25, true, 26, 15, false},
    {26, true, 27, 16, true}, {50, true, 51, 40, true}, {51, false, 51, 40, false},
};

TEST_F(ShareOpen, NfopenRetriesConflictsAndShowsLongWaits) {
  const std::string path = door_.path("PLAYER.DAT");
  for (const RetryCase& c : kRetryCases) {
    SCOPED_TRACE(c.conflicts);
    od::od_clr_scr();
    door_.clock().sleeps = 0;
    door_.clock().sleptMs = 0;
    attempts_ = 0;
    busyFor(c.conflicts);
    std::FILE* stream = common::nfopen(path, common::Share::DenyAll);
    EXPECT_EQ(stream != nullptr, c.opened);
    if (stream) std::fclose(stream);
    EXPECT_EQ(attempts_, c.attempts);
    EXPECT_EQ(door_.clock().sleeps, c.pauses);
    EXPECT_EQ(door_.clock().sleptMs, 50 * c.pauses);
    EXPECT_EQ(shows(door_, "OPEN COLLISION - File: " + path + " Count: " + std::to_string(c.conflicts)),
              c.collisionShown);
    EXPECT_EQ(shows(door_, "NOPEN: ACCESS DENIED"), !c.opened);
  }
}

TEST_F(ShareOpen, NopenShowsItsOwnTexts) {
  const std::string path = door_.path("ONLINE.1");
  busyFor(30);
  int fd = common::nopen(path, O_RDWR | O_CREAT);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(shows(door_, "NOPEN COLLISION - File: " + path + " Count: 30"));

  attempts_ = 0;
  busyFor(1000);
  EXPECT_EQ(common::nopen(path, O_RDWR | O_CREAT), -1);
  EXPECT_EQ(attempts_, 51);
  EXPECT_TRUE(shows(door_, "NOPEN: ACCESS DENIED"));
}

TEST_F(ShareOpen, OtherFailuresEndTheAttemptsAtOnceAndSilently) {
  int attempts = 0;
  platform::setOpenFaultHook([&](const std::string&) {
    ++attempts;
    return OpenStatus::Opened;
  });
  const std::string missing = door_.path("IN/ZAB_KS_P.DAT");
  EXPECT_EQ(common::nfopen(missing, common::Share::DenyAll), nullptr);
  EXPECT_EQ(common::nopen(missing, O_WRONLY | O_CREAT | O_APPEND), -1);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(door_.clock().sleeps, 0);
  EXPECT_EQ(door_.screenText().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(ShareOpen, NopenChoosesTheSharingModeFromTheFlags) {
  struct Case {
    const char* name;
    int flags;
    bool readerMayJoin;
    bool writerMayJoin;
  };
  const Case cases[] = {
      {"read-only denies write", O_RDONLY, true, false},
      {"read-only deny none shares all", O_RDONLY | common::kDenyNone, true, true},
      {"write-only denies all", O_WRONLY | O_CREAT | O_APPEND, false, false},
      {"read-only create denies all", O_RDONLY | O_CREAT, false, false},
      {"read-write denies all", O_RDWR, false, false},
  };
  const std::string path = door_.path("1.MSG");
  door_.writeFile("1.MSG", "message");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = common::nopen(path, c.flags);
    ASSERT_GE(fd, 0);
    platform::LockedOpen reader = platform::openLocked(path, O_RDONLY, platform::ShareMode::DenyWrite);
    EXPECT_EQ(reader.status == OpenStatus::Opened, c.readerMayJoin);
    if (reader.fd >= 0) ::close(reader.fd);
    platform::LockedOpen writer = platform::openLocked(path, O_RDWR, platform::ShareMode::DenyAll);
    EXPECT_EQ(writer.status == OpenStatus::Opened, c.writerMayJoin);
    if (writer.fd >= 0) ::close(writer.fd);
    ::close(fd);
  }
}

TEST_F(ShareOpen, NfopenStreamsMatchTheRequest) {
  // Deny write on a missing file creates it empty and gives a read-only stream.
  std::FILE* reader = common::nfopen(door_.path("CURRENT.DAY"), common::Share::DenyWrite);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(std::fputc('x', reader), EOF);
  std::fclose(reader);
  EXPECT_EQ(door_.readFile("CURRENT.DAY"), "");

  // Deny all reads and writes; fclose gives the file back to others.
  std::FILE* writer = common::nfopen(door_.path("CURRENT.DAY"), common::Share::DenyAll);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(platform::openLocked(door_.path("CURRENT.DAY"), O_RDONLY, platform::ShareMode::DenyWrite).status,
            OpenStatus::Busy);
  std::fputs("\x07", writer);
  std::fclose(writer);
  EXPECT_EQ(door_.readFile("CURRENT.DAY"), "\x07");
  std::FILE* again = common::nfopen(door_.path("CURRENT.DAY"), common::Share::DenyAll);
  EXPECT_NE(again, nullptr);
  if (again) std::fclose(again);
}

TEST_F(ShareOpen, OpenStreamRetryTriesQuicklyOnAnyFailure) {
  // An update of a missing file creates it.
  std::FILE* created = common::openStreamRetry(door_.path("ROUTEINF.DAT"), "r+b", common::Share::DenyAll);
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  EXPECT_TRUE(platform::fileExists(door_.path("ROUTEINF.DAT")));

  door_.writeFile("ZAB_ASC.ART", "@#line\n");
  std::FILE* text = common::openStreamRetry(door_.path("ZAB_ASC.ART"), "rt", common::Share::DenyWrite);
  ASSERT_NE(text, nullptr);
  char line[16] = {};
  EXPECT_NE(std::fgets(line, sizeof line, text), nullptr);
  EXPECT_STREQ(line, "@#line\n");
  std::fclose(text);

  int attempts = 0;
  platform::setOpenFaultHook([&](const std::string&) {
    ++attempts;
    return OpenStatus::Failed;
  });
  EXPECT_EQ(common::openStreamRetry(door_.path("ZAB_ASC.ART"), "rt", common::Share::DenyWrite), nullptr);
  EXPECT_EQ(attempts, 51);
  EXPECT_EQ(door_.clock().sleeps, 0);
  EXPECT_TRUE(shows(door_, "FILE OPEN: ACCESS DENIED"));
}

TEST_F(ShareOpen, PauseGoesThroughTheKitsSleep) {
  common::pause(120);
  EXPECT_EQ(door_.clock().sleeps, 1);
  EXPECT_EQ(door_.clock().sleptMs, 120);
}

// A clock that, on the Nth retry pause, asks the other process to let go of the file and waits
// until it has. Nothing sleeps: the pause is where the holder is told to finish.
class ReleasingClock : public platform::FakeClock {
 public:
  ReleasingClock(int releaseAtPause, int toChild, int fromChild)
      : releaseAtPause_(releaseAtPause), toChild_(toChild), fromChild_(fromChild) {}
  void sleepMs(int ms) override {
    FakeClock::sleepMs(ms);
    if (sleeps != releaseAtPause_) return;
    char c = 'R';
    EXPECT_EQ(::write(toChild_, &c, 1), 1);
    EXPECT_EQ(::read(fromChild_, &c, 1), 1);
  }

 private:
  int releaseAtPause_;
  int toChild_;
  int fromChild_;
};

#ifndef _WIN32
// POSIX only (fork(): another process holding the file): tests/windows/posix_only_tests.cmake.
TEST_F(ShareOpen, WaitsForAnotherProcessHoldingThePlayerFile) {
  const std::string path = door_.path("PLAYER.DAT");
  int toChild[2];
  int fromChild[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(fromChild), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other node: hold the file exclusively until told to finish.
    platform::LockedOpen held = platform::openLocked(path, O_RDWR | O_CREAT, platform::ShareMode::DenyAll);
    char c = held.status == OpenStatus::Opened ? 'L' : 'E';
    if (::write(fromChild[1], &c, 1) != 1) ::_exit(2);
    if (::read(toChild[0], &c, 1) != 1) ::_exit(2);
    ::close(held.fd);
    c = 'D';
    if (::write(fromChild[1], &c, 1) != 1) ::_exit(2);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(fromChild[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');

  // Still held after all attempts: no stream and the access-denied text.
  EXPECT_EQ(common::nfopen(path, common::Share::DenyWrite), nullptr);
  EXPECT_TRUE(shows(door_, "NOPEN: ACCESS DENIED"));

  // Let go on the 20th pause, that is after the 30th conflict: the next attempt opens it.
  ReleasingClock clock(20, toChild[1], fromChild[0]);
  platform::setClock(&clock);
  std::FILE* stream = common::nfopen(path, common::Share::DenyAll);
  platform::setClock(&door_.clock());
  EXPECT_NE(stream, nullptr);
  if (stream) std::fclose(stream);
  EXPECT_TRUE(shows(door_, "OPEN COLLISION - File: " + path + " Count: 30"));
  EXPECT_EQ(clock.sleeps, 20);

  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
}
#endif

}  // namespace
