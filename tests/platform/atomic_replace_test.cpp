// Whole-file replacement through a temporary file: readers see the old file or the new one,
// never a part, and a failed write leaves the old file and no temporary file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/atomic_replace.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class AtomicReplace : public testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir("kestrova-replace-");
    path = dir + "/ZAB_KS.CFG";
  }
  void TearDown() override {
    platform::setReplaceWriteLimit(std::nullopt);
    fs::remove_all(dir);
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
  mode_t mode() const {
    struct stat st{};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }

  std::string dir, path;
};

TEST_F(AtomicReplace, NewContentsUnderTheOldPermissionsWhileOpenReadersKeepTheOldFile) {
  std::ofstream(path, std::ios::binary) << "old contents\n";
  ::chmod(path.c_str(), 0640);
  std::ifstream reader(path, std::ios::binary);  // a node that opened the file before the save

  ASSERT_TRUE(platform::replaceFileAtomically(path, "new\n"));
  EXPECT_EQ(read(path), "new\n");
  EXPECT_EQ(mode(), 0640u);
  EXPECT_EQ(entries(), 1);
  std::ostringstream seen;
  seen << reader.rdbuf();
  EXPECT_EQ(seen.str(), "old contents\n");
}

TEST_F(AtomicReplace, ANewFileGetsTheUsualMode) {
  mode_t mask = ::umask(022);
  ASSERT_TRUE(platform::replaceFileAtomically(path, "x"));
  ::umask(mask);
  EXPECT_EQ(mode(), 0644u);
}

TEST_F(AtomicReplace, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
  std::ofstream(path, std::ios::binary) << "old contents\n";
  platform::setReplaceWriteLimit(5);
  int error = 0;
  EXPECT_FALSE(platform::replaceFileAtomically(path, std::string(100, 'n'), &error));
  EXPECT_EQ(error, ENOSPC);
  EXPECT_EQ(read(path), "old contents\n");
  EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicReplace, ADirectoryInTheWayStaysAndNoTemporaryFileIsLeft) {
  std::filesystem::create_directories(path + "/inside");
  EXPECT_FALSE(platform::replaceFileAtomically(path, "x"));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicReplace, AMissingDirectoryIsReported) {
  int error = 0;
  EXPECT_FALSE(platform::replaceFileAtomically(dir + "/no/such/ZAB_KS.CFG", "x", &error));
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
