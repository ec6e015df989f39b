// Held files: while its holder lives the file cannot be removed as a leftover, yet every other
// reader still reads it; once the holder lets go (or dies), the next removal takes it. The same
// cases run on POSIX (locks) and under Wine (sharing).
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/descriptor_io.h"
#include "platform/locked_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A reader outside the door: a plain open and read, no lock or sharing of its own asked for.
std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(HeldFile, StaysAndStaysReadableWhileHeldAndGoesOnceLetGo) {
  const std::string dir = makeTempDir("kestrova-held-");
  const std::string path = dir + "/ONLINE.1";
  std::ofstream(path, std::ios::binary) << "an older and longer file that the new one replaces";
  const std::string bytes = "Ann" + std::string(33, '\0');

  const int held = platform::createHeldFile(path, bytes.data(), bytes.size());
  ASSERT_GE(held, 0);
  EXPECT_EQ(readWhole(path), bytes);
  // A reader that asks for a read lock (deny-write sharing) of its own gets in too. Closing its
  // descriptor must not end the hold, as a classic POSIX lock of the same process would.
  platform::LockedOpen reader = platform::openLocked(path, O_RDONLY, platform::ShareMode::DenyWrite);
  ASSERT_EQ(reader.status, platform::OpenStatus::Opened);
  std::string seen(bytes.size(), 'x');
  EXPECT_TRUE(platform::readAt(reader.fd, 0, seen.data(), seen.size()));
  EXPECT_EQ(seen, bytes);
  platform::closeDescriptor(reader.fd);

  EXPECT_FALSE(platform::removeUnheldFile(path));
  EXPECT_FALSE(platform::removeUnheldFile(path)) << "a removal that was refused leaves the hold as it was";
  EXPECT_EQ(readWhole(path), bytes);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left beside it";

  platform::closeDescriptor(held);
  EXPECT_TRUE(platform::removeUnheldFile(path));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(platform::removeUnheldFile(path)) << "nothing to remove";
  fs::remove_all(dir);
}

TEST(HeldFile, NoFileWhereItCannotBeMade) {
  const std::string dir = makeTempDir("kestrova-held-");
  EXPECT_EQ(platform::createHeldFile(dir + "/missing/ONLINE.1", "x", 1), -1);
  fs::remove_all(dir);
}
