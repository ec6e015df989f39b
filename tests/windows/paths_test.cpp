// Names on Windows: both separators, drive letters, \\server\share names, any case, and the
// device names that are never files of the door.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/dir_search.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

TEST(WindowsPaths, DoorPathsTakeBothSeparatorsDriveLettersAndShares) {
  struct Case {
    const char* doorDir;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"C:\\DOORS\\KS", "OUT\\ZAB_KS_P.DAT", "C:\\DOORS\\KS\\OUT\\ZAB_KS_P.DAT"},
      {"C:/DOORS/KS/", "OUT/ZAB_KS_P.DAT", "C:\\DOORS\\KS\\OUT\\ZAB_KS_P.DAT"},
      {"\\\\server\\share\\ks", "PLAYER.DAT", "\\\\server\\share\\ks\\PLAYER.DAT"},
      {"//server/share/ks/", "PLAYER.DAT", "\\\\server\\share\\ks\\PLAYER.DAT"},
      {"D:", "PLAYER.DAT", "D:PLAYER.DAT"},  // the drive's current folder
      {"", "PLAYER.DAT", "PLAYER.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doorDir);
    platform::setDoorDir(c.doorDir);
    EXPECT_EQ(platform::doorPath(c.name), c.path);
  }
  platform::setDoorDir("");
  EXPECT_EQ(platform::lastSeparator("C:PLAYER.DAT"), 1u);
  EXPECT_EQ(platform::lastSeparator("\\\\server\\share\\X.DAT"), 14u);
  EXPECT_EQ(platform::lastSeparator("C:/DOORS\\X.DAT"), 8u);
}

TEST(WindowsPaths, FilesAreFoundInAnyCaseUnderTheirOwnNamesAndDevicesAreNone) {
  std::string dir = makeTempDir("kestrova-names-");
  std::ofstream(dir + "\\PLAYER.DAT") << "x";
  std::ofstream(dir + "\\ks071234.001") << "x";
  std::string forward = dir;
  for (char& c : forward)
    if (c == '\\') c = '/';
  EXPECT_EQ(platform::findFileNoCase(forward, "player.dat"), dir + "\\PLAYER.DAT");
  EXPECT_TRUE(platform::fileExists(forward + "/player.dat"));
  EXPECT_EQ(platform::findMatchingFiles(forward + "/", "KS*.001"), std::vector<std::string>{"ks071234.001"});
  for (const char* device : {"NUL", "CON", "aux", "COM1", "LPT1.TXT", "nul.dat"}) {
    SCOPED_TRACE(device);
    EXPECT_FALSE(platform::fileExists(dir + "\\" + device));
    EXPECT_FALSE(platform::fileExists(device));
    EXPECT_EQ(platform::findFileNoCase(dir, device), "");
  }
}
