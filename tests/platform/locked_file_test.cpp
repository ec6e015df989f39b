// Sharing modes on the door's files: which opens conflict, what counts as busy and what as a
// real failure, and that a conflicting open leaves the file alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/locked_file.h"
#include "support/temp_dir.h"

namespace {

using platform::FileStep;
using platform::OpenStatus;
using platform::ShareMode;

class LockedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir("kestrova-lock-");
    path_ = dir_ + "/PLAYER.DAT";
  }
  void TearDown() override {
    platform::setOpenFaultHook({});
    std::filesystem::remove_all(dir_);
  }
  void writeFile(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string readFile() {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
  std::string path_;
};

struct ConflictCase {
  const char* name;
  int heldFlags;
  ShareMode held;
  int secondFlags;
  ShareMode second;
  OpenStatus expected;
};

TEST_F(LockedFile, SharingModesKeepOutWhatTheyDeny) {
  const ConflictCase cases[] = {
      {"writer keeps out writer", O_RDWR, ShareMode::DenyAll, O_RDWR, ShareMode::DenyAll, OpenStatus::Busy},
      {"writer keeps out reader", O_RDWR, ShareMode::DenyAll, O_RDONLY, ShareMode::DenyWrite, OpenStatus::Busy},
      {"reader keeps out writer", O_RDONLY, ShareMode::DenyWrite, O_RDWR, ShareMode::DenyAll, OpenStatus::Busy},
      {"readers share", O_RDONLY, ShareMode::DenyWrite, O_RDONLY, ShareMode::DenyWrite, OpenStatus::Opened},
      {"deny none takes no lock", O_RDONLY, ShareMode::DenyNone, O_RDWR, ShareMode::DenyAll, OpenStatus::Opened},
      {"deny none is not checked", O_RDWR, ShareMode::DenyAll, O_RDONLY, ShareMode::DenyNone, OpenStatus::Opened},
      // A deny-all request on a read-only or write-only descriptor still locks exclusively.
      {"read-only deny all is exclusive", O_RDONLY, ShareMode::DenyAll, O_RDONLY, ShareMode::DenyWrite,
       OpenStatus::Busy},
      {"write-only deny write keeps out writer", O_WRONLY, ShareMode::DenyWrite, O_WRONLY, ShareMode::DenyAll,
       OpenStatus::Busy},
  };
  writeFile("x");
  for (const ConflictCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::LockedOpen held = platform::openLocked(path_, c.heldFlags, c.held);
    ASSERT_EQ(held.status, OpenStatus::Opened);
    platform::LockedOpen second = platform::openLocked(path_, c.secondFlags, c.second);
    EXPECT_EQ(second.status, c.expected);
    if (second.fd >= 0) ::close(second.fd);
    ::close(held.fd);
  }
}

TEST_F(LockedFile, ClosingReleasesTheLock) {
  platform::LockedOpen first = platform::openLocked(path_, O_RDWR | O_CREAT, ShareMode::DenyAll);
  ASSERT_EQ(first.status, OpenStatus::Opened);
  ::close(first.fd);
  platform::LockedOpen second = platform::openLocked(path_, O_RDWR, ShareMode::DenyAll);
  EXPECT_EQ(second.status, OpenStatus::Opened);
  ::close(second.fd);
}

TEST_F(LockedFile, BusyOpenDoesNotTruncateTheHoldersFile) {
  writeFile("record bytes");
  platform::LockedOpen held = platform::openLocked(path_, O_RDWR, ShareMode::DenyAll);
  ASSERT_EQ(held.status, OpenStatus::Opened);
  platform::LockedOpen second = platform::openLocked(path_, O_WRONLY | O_CREAT | O_TRUNC, ShareMode::DenyAll);
  EXPECT_EQ(second.status, OpenStatus::Busy);
  EXPECT_EQ(readFile(), "record bytes");
  ::close(held.fd);

  platform::LockedOpen truncating = platform::openLocked(path_, O_WRONLY | O_TRUNC, ShareMode::DenyAll);
  ASSERT_EQ(truncating.status, OpenStatus::Opened);
  ::close(truncating.fd);
  EXPECT_EQ(readFile(), "");
}

TEST_F(LockedFile, MissingDirectoryIsARealFailure) {
  platform::LockedOpen open = platform::openLocked(dir_ + "/IN/ZAB_KS_P.DAT", O_RDWR | O_CREAT, ShareMode::DenyAll);
  EXPECT_EQ(open.status, OpenStatus::Failed);
  EXPECT_EQ(open.error, ENOENT);
  EXPECT_EQ(open.fd, -1);
}

TEST_F(LockedFile, CreatedFilesAreReadWriteForEveryone) {
  mode_t old = ::umask(0);
  platform::LockedOpen open = platform::openLocked(path_, O_RDWR | O_CREAT, ShareMode::DenyAll);
  ::umask(old);
  ASSERT_EQ(open.status, OpenStatus::Opened);
  ::close(open.fd);
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u);
}

TEST(LockedFileErrors, ClassifierSortsConflictsFromFailures) {
  struct Case {
    FileStep step;
    int error;
    OpenStatus expected;
  };
  const Case cases[] = {
      {FileStep::Lock, EAGAIN, OpenStatus::Busy},     {FileStep::Lock, EACCES, OpenStatus::Busy},
      {FileStep::Lock, ENOLCK, OpenStatus::Failed},   {FileStep::Open, EACCES, OpenStatus::Failed},
      {FileStep::Open, ENOENT, OpenStatus::Failed},   {FileStep::Open, EAGAIN, OpenStatus::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(platform::classifyFileError(c.step, c.error), c.expected);
  }
}

TEST_F(LockedFile, FaultHookAnswersBeforeTheFileIsTouched) {
  int attempts = 0;
  platform::setOpenFaultHook([&](const std::string& path) {
    EXPECT_EQ(path, path_);
    return ++attempts == 1 ? OpenStatus::Busy : OpenStatus::Failed;
  });
  EXPECT_EQ(platform::openLocked(path_, O_RDWR | O_CREAT, ShareMode::DenyAll).status, OpenStatus::Busy);
  EXPECT_EQ(platform::openLocked(path_, O_RDWR | O_CREAT, ShareMode::DenyAll).status, OpenStatus::Failed);
  EXPECT_FALSE(std::filesystem::exists(path_));

  platform::setOpenFaultHook({});
  platform::LockedOpen open = platform::openLocked(path_, O_RDWR | O_CREAT, ShareMode::DenyAll);
  EXPECT_EQ(open.status, OpenStatus::Opened);
  ::close(open.fd);
}

}  // namespace
