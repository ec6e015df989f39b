// The zabart command as a sysop runs it: build a library from screen files, list it, take a
// screen back out byte for byte, and refuse sources it cannot store without writing anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ToolDir {
  ToolDir() {
    dir = makeTempDir("kestrova-zabart-");
  }
  ~ToolDir() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs zabart with these arguments; its standard output goes to OUT.TXT.
  int run(const std::string& args) const {
    std::string command = std::string(KESTROVA_BUILD_DIR) + "/zabart " + args + " >" + path("OUT.TXT") + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

}  // namespace

TEST(ZabartTool, BuildsListsAndExtracts) {
  ToolDir t;
  const std::string ansi = "\x1b[1;36m\xdb\xdb Kestrova \xdb\xdb\r\n" + std::string(600, '\xb0') + "\r\n\x1b[0m";
  std::string sauce = "SAUCE00" + std::string(121, ' ');
  t.write("zab_ks_1.ans", ansi + "\x1a" + sauce);
  t.write("ZAB_6.ANS", "\x1b[2JView Scores\r\n");

  ASSERT_EQ(t.run("build " + t.path("ZAB_ANS.ART") + " " + t.path("zab_ks_1.ans") + " " + t.path("ZAB_6.ANS")), 0);
  ASSERT_EQ(t.run("list " + t.path("ZAB_ANS.ART")), 0);
  std::string listing = t.read("OUT.TXT");
  EXPECT_NE(listing.find("ZAB_KS_1"), std::string::npos);
  EXPECT_NE(listing.find("ZAB_6"), std::string::npos);

  ASSERT_EQ(t.run("extract " + t.path("ZAB_ANS.ART") + " Zab_Ks_1 " + t.path("back.ans")), 0);
  EXPECT_EQ(t.read("back.ans"), ansi) << "the same bytes, without the SAUCE record";
  EXPECT_EQ(t.run("extract " + t.path("ZAB_ANS.ART") + " ZAB_99"), 1);
}

TEST(ZabartTool, AsciiKindAddsLineEndsOnExtract) {
  ToolDir t;
  t.write("ZAB_4.TXT", "Listing\r\n\r\nof players\n");
  ASSERT_EQ(t.run("build --kind ascii " + t.path("ZAB_ASC.ART") + " " + t.path("ZAB_4.TXT")), 0);
  ASSERT_EQ(t.run("extract " + t.path("ZAB_ASC.ART") + " ZAB_4"), 0);
  EXPECT_EQ(t.read("OUT.TXT"), "Listing\r\n   \r\nof players\r\n") << "an empty line is kept as blanks";
}

TEST(ZabartTool, RefusesWhatItCannotStore) {
  ToolDir t;
  t.write("ZAB_1.ANS", "mu \xe6 cannot be stored\r\n");
  t.write("ZAB_3.ANS", "fine\r\n");
  t.write("zab_3.asc", "fine\r\n");
  t.write("AB.ANS", "name too short\r\n");
  t.write("README", "no kind\r\n");
  struct Case { const char* what; std::string args; };
  const Case cases[] = {
      {"unstorable byte", "build " + t.path("X.ART") + " " + t.path("ZAB_1.ANS")},
      {"the same name twice", "build " + t.path("X.ART") + " " + t.path("ZAB_3.ANS") + " " + t.path("zab_3.asc")},
      {"name too short", "build " + t.path("X.ART") + " " + t.path("AB.ANS")},
      {"no kind", "build " + t.path("X.ART") + " " + t.path("README")},
      {"missing file", "build " + t.path("X.ART") + " " + t.path("NONE.ANS")},
  };
  for (const Case& c : cases) {
    EXPECT_NE(t.run(c.args), 0) << c.what;
    EXPECT_FALSE(fs::exists(t.path("X.ART"))) << c.what;
  }
  EXPECT_EQ(t.run("frobnicate"), 2);
}
