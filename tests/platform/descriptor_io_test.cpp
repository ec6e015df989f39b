// Writing at a position, streams on descriptors, and a stream's file size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/descriptor_io.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(DescriptorIo, WriteAtReplacesBytesInPlaceAndTheStreamSeesTheSize) {
  fs::path dir = makeTempDir("kestrova-descriptor-io-");
  fs::create_directories(dir);
  const fs::path file = dir / "ONLINE.1";
  std::ofstream(file, std::ios::binary) << "0123456789";

  int fd = ::open(file.string().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 0, SEEK_END), 10);  // wherever the descriptor stood, the offset counts from the start
  EXPECT_TRUE(platform::writeAt(fd, 2, "ab", 2));
  EXPECT_TRUE(platform::writeAt(fd, 0, "X", 1));
  EXPECT_TRUE(platform::writeAt(fd, 12, "Z", 1));  // past the end: the gap is filled with zeros
  platform::closeDescriptor(fd);
  EXPECT_EQ(contentsOf(file), std::string("X1ab456789\0\0Z", 13));

  fd = ::open(file.string().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(platform::writeAt(fd, 0, "Y", 1));  // not open for writing
  // A stream the descriptor's access does not allow is refused, and the descriptor stays open.
  EXPECT_EQ(platform::streamOnDescriptor(fd, "r+b"), nullptr);
  std::FILE* stream = platform::streamOnDescriptor(fd, "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(platform::streamFileSize(stream), 13);
  std::fclose(stream);
  EXPECT_EQ(contentsOf(file), std::string("X1ab456789\0\0Z", 13));
  fs::remove_all(dir);
}
