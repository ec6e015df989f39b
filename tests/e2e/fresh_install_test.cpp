// A fresh install as a sysop makes it: scripts/make-door-dir.sh fills an empty door directory
// from the build, and the first daily maintenance there makes the date file without an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"

namespace {

// True when the bytes of an ELF file name a symbol table or debugging sections (its section names
// are text in it); strip removes both.
bool unstripped(const std::string& program) {
  return program.find(".symtab") != std::string::npos || program.find(".debug_info") != std::string::npos;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(FreshInstall, MakeDoorDirInstallsAStrippedProgramAndTheFirstMaintenanceIsQuiet) {
  ASSERT_TRUE(unstripped(fileBytes(KESTROVA_BINARY))) << "the build's own program keeps its symbols";
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName My Own BBS\r\n");
  const std::string command = std::string("bash ") + KESTROVA_SOURCE_DIR + "/scripts/make-door-dir.sh " + dir.path +
                              " " + KESTROVA_BUILD_DIR;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_FALSE(unstripped(dir.read("ZAB_KS")));
  EXPECT_FALSE(dir.read("ZAB_ANS.ART").empty());
  EXPECT_FALSE(dir.read("ZAB_ASC.ART").empty());
  EXPECT_EQ(dir.read("ZAB_KS.CFG"), "SystemName My Own BBS\r\n") << "the sysop's configuration is kept";

  // The installed program, at the console, on the fresh directory.
  DoorProcess maintain(DoorProcess::Channel::Pty, dir.path, {"MAINTAIN"}, {"KESTROVA_PAUSE_LIMIT_MS=0"},
                       AnsweringTerminal::Cp437,
                       {dir.path + "ZAB_KS"});
  EXPECT_EQ(maintain.wait(), 0) << maintain.output();
  EXPECT_EQ(maintain.output().find("ERROR"), std::string::npos) << maintain.output();
  EXPECT_EQ(dir.read("ZAB_KS_D.DAT").substr(8), "\r\n") << "the date file holds the date";
}
