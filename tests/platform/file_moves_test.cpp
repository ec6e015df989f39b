// Renaming without replacing, and telling whether an open file still has its name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/descriptor_io.h"
#include "platform/file_moves.h"
#include "platform/locked_file.h"
#include "support/temp_dir.h"

namespace {

class FileMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir("kestrova-moves-") + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return dir_ + name; }
  void write(const char* name, const std::string& bytes) const { std::ofstream(path(name), std::ios::binary) << bytes; }
  std::string read(const char* name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

}  // namespace

TEST_F(FileMoves, AnOpenFileLosesItsNameWhenRenamedOrReplaced) {
  write("4.MSG", "old");
  // Opened as the door opens its files (on Windows that shares renaming).
  const int fd = platform::openLocked(path("4.MSG"), O_RDONLY, platform::ShareMode::DenyNone).fd;
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(platform::stillNamedBy(fd, path("4.MSG")));
  ASSERT_TRUE(platform::moveFileNoReplace(path("4.MSG"), path("4.TMP")));
  EXPECT_FALSE(platform::stillNamedBy(fd, path("4.MSG")));  // the name is gone
  EXPECT_TRUE(platform::stillNamedBy(fd, path("4.TMP")));
  write("4.MSG", "new");
  EXPECT_FALSE(platform::stillNamedBy(fd, path("4.MSG")));  // the name leads to another file
  platform::closeDescriptor(fd);
}

TEST_F(FileMoves, MovingNeverReplacesAFileAtTheNewName) {
  write("4.MSG", "waiting");
  write("4.TMP", "being read");
  EXPECT_FALSE(platform::moveFileNoReplace(path("4.MSG"), path("4.TMP")));
  EXPECT_EQ(read("4.TMP"), "being read");
  EXPECT_EQ(read("4.MSG"), "waiting");
  EXPECT_FALSE(platform::moveFileNoReplace(path("missing"), path("5.TMP")));
}

// A file removed and made anew under its name, over and over as a tournament reset and the next
// enrolment do it, is never the marked one, even where the file system would hand its number on.
TEST_F(FileMoves, AMarkedFileIsNotTheOneMadeAgainUnderItsName) {
  write("PLAYER.DAT", "first");
  platform::FileMark mark;
  {
    const int fd = platform::openLocked(path("PLAYER.DAT"), O_RDWR, platform::ShareMode::DenyAll).fd;
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(mark.mark(fd, path("PLAYER.DAT")));
    EXPECT_TRUE(mark.isOpenOn(fd));
    platform::closeDescriptor(fd);
  }
  // The mark takes no lock: the file can be opened exclusively again, and it is still the one.
  const int again = platform::openLocked(path("PLAYER.DAT"), O_RDWR, platform::ShareMode::DenyAll).fd;
  ASSERT_GE(again, 0);
  EXPECT_TRUE(mark.isOpenOn(again));
  platform::closeDescriptor(again);
  for (int round = 0; round < 20; ++round) {
    std::filesystem::remove(path("PLAYER.DAT"));
    write("PLAYER.DAT", "next");
    const int fd = platform::openLocked(path("PLAYER.DAT"), O_RDWR, platform::ShareMode::DenyAll).fd;
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(mark.isOpenOn(fd)) << "round " << round;
    platform::closeDescriptor(fd);
  }
  mark.clear();
  EXPECT_FALSE(mark.marked());
}
