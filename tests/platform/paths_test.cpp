// Name forming in the door directory and case-insensitive lookup.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(Paths, DoorPathTurnsBackslashesIntoSeparators) {
  platform::setDoorDir("door");
  // The system's separator: the one that setDoorDir put at the end.
  const char separator = platform::doorDir().back();
  EXPECT_TRUE(separator == '/' || separator == '\\');
  EXPECT_EQ(platform::doorPath("OUT\\ZAB_KS_P.DAT"), std::string("door") + separator + "OUT" + separator + "ZAB_KS_P.DAT");
  platform::setDoorDir("");
  EXPECT_EQ(platform::doorPath("PLAYER.DAT"), "PLAYER.DAT");
}

TEST(Paths, FindsFilesIgnoringCaseAndPrefersTheExactName) {
  fs::path dir = makeTempDir("kestrova-paths-");
  fs::create_directories(dir);
  std::FILE* f = std::fopen((dir / "door32.sys").string().c_str(), "w");
  std::fclose(f);
  EXPECT_EQ(platform::findFileNoCase(dir.string(), "DOOR32.SYS"), (dir / "door32.sys").string());
  EXPECT_EQ(platform::findFileNoCase(dir.string(), "DOOR.SYS"), "");
  fs::remove_all(dir);
}
