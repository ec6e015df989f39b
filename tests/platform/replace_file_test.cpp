// Whole-file replacement: the new bytes or the old, no temporary file left, readable by others.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/replace_file.h"

namespace {

struct TempDir {
  TempDir() {
    char pattern[] = "/tmp/kestrova-replace-XXXXXX";
    path = std::string(::mkdtemp(pattern)) + "/";
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string read(const std::string& name) const {
    std::ifstream in(path + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int entries() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator()));
  }
  std::string path;
};

}  // namespace

TEST(ReplaceFile, NewFileThenReplacedWithTheUsualPermissions) {
  TempDir dir;
  ASSERT_TRUE(platform::replaceFileAtomically(dir.path + "A.TXT", std::string("one\0two", 7)));
  EXPECT_EQ(dir.read("A.TXT"), std::string("one\0two", 7));
  ASSERT_TRUE(platform::replaceFileAtomically(dir.path + "A.TXT", "x"));
  EXPECT_EQ(dir.read("A.TXT"), "x");
  EXPECT_EQ(dir.entries(), 1);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st{};
  ASSERT_EQ(::stat((dir.path + "A.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(ReplaceFile, FailureLeavesWhatWasThere) {
  TempDir dir;
  std::filesystem::create_directories(dir.path + "D.TXT/inside");
  EXPECT_FALSE(platform::replaceFileAtomically(dir.path + "D.TXT", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path + "D.TXT"));
  EXPECT_EQ(dir.entries(), 1);
  EXPECT_FALSE(platform::replaceFileAtomically(dir.path + "NO/SUCH/DIR.TXT", "x"));
}
