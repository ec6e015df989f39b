// The packet archive module: round trips with Info-ZIP, DOS wildcards, and archives from other
// machines that try to write outside the target folder or unpack to more than allowed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive.h"
#include "platform/dir_search.h"
#include "platform/archive_maker.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class Archive : public testing::Test {
 protected:
  void SetUp() override {
    root = makeTempDir("kestrova-zip-") + "/";
    fs::create_directories(root + "out");
    fs::create_directories(root + "in");
  }
  void TearDown() override { fs::remove_all(root); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root + name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(root + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int run(const std::string& command) const { return std::system(("cd " + root + " && " + command + " >/dev/null 2>&1").c_str()); }
  void makeZip(const std::string& name, const ZipEntries& entries) const { ASSERT_TRUE(::makeZip(root + name, entries)); }
  std::vector<std::string> filesUnder(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root + dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root;
};

TEST(DosWildcard, MatchesAsDirectorySearchDid) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "FROMBBS.DAT", true},     {"*.*", "NODOT", true},         {"KS*.001", "ks071234.001", true},
      {"KS*.001", "KS071234.002", false}, {"KS*.001", "XKS07.001", false}, {"ZAB_KS*.DAT", "zab_ks_p.dat", true},
      {"ZAB_KS*.3", "ZAB_KS_M.3", true}, {"ZAB_KS*.3", "ZAB_KS_M.31", false}, {"*.msg", "12.MSG", true},
      {"*.msg", "12.msg.bak", false},   {"?.msg", "1.msg", true},        {"?.msg", "12.msg", false},
      {"FROMBBS.DAT", "frombbs.dat", true}, {"*X*Y", "aXbXcY", true},    {"", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::matchesDosWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(Archive, WritesWhatUnzipTestsAndReplacesEntriesByName) {
  ASSERT_TRUE(platform::archiveAddEntries(root + "TEMPFILE.ZIP", {{"ZAB_KS_P.DAT", std::string(253 * 3, 'p')},
                                                                  {"ZAB_KS_R.DAT", std::string(40, '\0')}}));
  write("FROMBBS.DAT", "1:2/3\r\n");
  ASSERT_TRUE(platform::archiveUpdateFile(root + "TEMPFILE.ZIP", root + "FROMBBS.DAT"));
  write("FROMBBS.DAT", "1:2/4\r\n");
  ASSERT_TRUE(platform::archiveUpdateFile(root + "TEMPFILE.ZIP", root + "FROMBBS.DAT"));  // replaced, not added
  ASSERT_TRUE(platform::archiveAddEntries(root + "TEMPFILE.ZIP", {{"ZAB_KS_M.5", "later"}}));  // added to it
  EXPECT_EQ(platform::archiveEntryNames(root + "TEMPFILE.ZIP"),
            (std::vector<std::string>{"ZAB_KS_P.DAT", "ZAB_KS_R.DAT", "FROMBBS.DAT", "ZAB_KS_M.5"}));
  EXPECT_EQ(run("unzip -t TEMPFILE.ZIP"), 0);
  EXPECT_EQ(run("unzip -o TEMPFILE.ZIP -d check"), 0);
  EXPECT_EQ(read("check/FROMBBS.DAT"), "1:2/4\r\n");
  EXPECT_EQ(read("check/ZAB_KS_P.DAT"), std::string(253 * 3, 'p'));
  EXPECT_EQ(read("check/ZAB_KS_M.5"), "later");
}

TEST_F(Archive, NothingToAddMakesNoArchive) {
  EXPECT_TRUE(platform::archiveAddEntries(root + "TEMPFILE.ZIP", {}));
  EXPECT_FALSE(fs::exists(root + "TEMPFILE.ZIP"));
}

TEST_F(Archive, AnArchiveThatCannotBeWrittenFails) {
  EXPECT_FALSE(platform::archiveAddEntries(root + "missing/TEMPFILE.ZIP", {{"ZAB_KS_P.DAT", "players"}}));
  write("broken.zip", "PK\x03\x04 not really a zip file at all, cut short");
  write("out/ZAB_KS_P.DAT", "players");
  EXPECT_FALSE(platform::archiveUpdateFile(root + "broken.zip", root + "out/ZAB_KS_P.DAT"));
  EXPECT_FALSE(platform::archiveAddEntries(root + "broken.zip", {{"ZAB_KS_P.DAT", "players"}}));
  EXPECT_EQ(read("broken.zip"), "PK\x03\x04 not really a zip file at all, cut short");
}

TEST_F(Archive, ExtractsWhatInfoZipMadeByWildcardIgnoringCaseWithExclusions) {
  fs::create_directories(root + "src");
  write("src/zab_ks_p.dat", "players");
  write("src/ZAB_KS_M.3", "for three");
  write("src/ZAB_KS_M.5", "for five");
  write("src/INTERBBS.CFG", "LinkWith 1:1/1");
  ASSERT_EQ(run("zip -9 -j -q packet.zip src/zab_ks_p.dat src/ZAB_KS_M.3 src/ZAB_KS_M.5 src/INTERBBS.CFG"), 0);
  const platform::ExtractReport report =
      platform::archiveExtract(root + "packet.zip", {"ZAB_KS*.DAT", "ZAB_KS*.3", "*.CFG"}, {"*.cfg"}, root + "in");
  EXPECT_TRUE(report.opened);
  EXPECT_TRUE(report.refused.empty());
  EXPECT_EQ(filesUnder("in"), (std::vector<std::string>{"ZAB_KS_M.3", "ZAB_KS_P.DAT"}));
  EXPECT_EQ(read("in/ZAB_KS_P.DAT"), "players");
  // Overwrites as an extraction with -o does.
  write("in/ZAB_KS_M.3", "older");
  platform::archiveExtract(root + "packet.zip", {"ZAB_KS_M.3"}, {}, root + "in");
  EXPECT_EQ(read("in/ZAB_KS_M.3"), "for three");
}

TEST_F(Archive, RefusesEntriesThatWouldLeaveTheFolder) {
  const ZipEntries hostile = {
      {"../ESCAPED.DAT", "x"},       {"/tmp/ABSOLUTE.DAT", "x"}, {"sub/NESTED.DAT", "x"},
      {"..\\BACKSLASH.DAT", "x"},    {"C:EVIL.DAT", "x"},        {"C:\\EVIL2.DAT", "x"},
      {"dir/", ""},                   {"..", "x"},                {"BELL\a.DAT", "x"},
      // Names that Windows reads as another server's share, a device or another file: refused
      // by both builds, so the two read a packet alike.
      {"\\\\server\\share\\UNC.DAT", "x"}, {"//server/share/UNC2.DAT", "x"}, {"CON", "x"},
      {"nul.dat", "x"},               {"Aux", "x"},               {"COM1.TXT", "x"},
      {"LPT9", "x"},                  {"CONOUT$", "x"},           {"NUL .DAT", "x"},
      {"TRAIL.DAT.", "x"},            {"TRAIL.DAT ", "x"},        {"CONSOLE.DAT", "kept too"},
      {"COM10.DAT", "kept too"},      {"GOOD.DAT", "kept"},
  };
  makeZip("hostile.zip", hostile);
  const platform::ExtractReport report = platform::archiveExtract(root + "hostile.zip", {"*.*"}, {}, root + "in");
  EXPECT_TRUE(report.opened);
  EXPECT_EQ(report.extracted, (std::vector<std::string>{"CONSOLE.DAT", "COM10.DAT", "GOOD.DAT"}));
  EXPECT_EQ(report.refused.size(), hostile.size() - 3);
  EXPECT_EQ(filesUnder("in"), (std::vector<std::string>{"COM10.DAT", "CONSOLE.DAT", "GOOD.DAT"}));
  EXPECT_EQ(filesUnder(""), (std::vector<std::string>{"COM10.DAT", "CONSOLE.DAT", "GOOD.DAT", "hostile.zip", "in", "out"}));
}

TEST_F(Archive, ALinkPlantedUnderTheTargetNameIsReplacedNotFollowed) {
  write("victim", "untouched");
  fs::create_symlink(root + "victim", root + "in/GOOD.DAT");
  makeZip("packet.zip", {{"GOOD.DAT", "new"}});
  platform::archiveExtract(root + "packet.zip", {"*.*"}, {}, root + "in");
  EXPECT_EQ(read("victim"), "untouched");
  EXPECT_FALSE(fs::is_symlink(root + "in/GOOD.DAT"));
  EXPECT_EQ(read("in/GOOD.DAT"), "new");
}

TEST_F(Archive, BoundsTheBytesItUnpacks) {
  const std::string zeros(4 << 20, '\0');  // deflates to a few kilobytes
  platform::ArchiveLimits limits;
  limits.maxEntryBytes = 1 << 20;
  limits.maxTotalBytes = 3 << 20;
  makeZip("bomb.zip", {{"SMALL.DAT", "ok"}, {"BOMB.DAT", zeros}});
  ASSERT_LT(fs::file_size(root + "bomb.zip"), 64u * 1024);
  platform::ExtractReport report = platform::archiveExtract(root + "bomb.zip", {"*.*"}, {}, root + "in", limits);
  EXPECT_EQ(report.extracted, std::vector<std::string>{"SMALL.DAT"});
  EXPECT_EQ(report.refused, std::vector<std::string>{"BOMB.DAT"});
  EXPECT_EQ(filesUnder("in"), std::vector<std::string>{"SMALL.DAT"});  // no partial file left

  // Many entries each under the entry bound still stop at the archive's bound.
  const std::string oneMeg(900 << 10, '\0');
  makeZip("many.zip", {{"A.DAT", oneMeg}, {"B.DAT", oneMeg}, {"C.DAT", oneMeg}, {"D.DAT", oneMeg}, {"E.DAT", oneMeg}});
  fs::remove_all(root + "in");
  fs::create_directories(root + "in");
  report = platform::archiveExtract(root + "many.zip", {"*.*"}, {}, root + "in", limits);
  EXPECT_EQ(report.extracted, (std::vector<std::string>{"A.DAT", "B.DAT", "C.DAT"}));
  EXPECT_EQ(filesUnder("in"), (std::vector<std::string>{"A.DAT", "B.DAT", "C.DAT"}));
}

TEST_F(Archive, DamagedFilesAreNotOpened) {
  makeZip("good.zip", {{"ZAB_KS_P.DAT", std::string(5000, 'x')}});
  const std::string good = read("good.zip");
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "this is a netmail, not a packet\r\n"},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"no end record", good.substr(0, good.size() - 22)},
  };
  for (const auto& [what, bytes] : cases) {
    write("bad.zip", bytes);
    const platform::ExtractReport report = platform::archiveExtract(root + "bad.zip", {"*.*"}, {}, root + "in");
    EXPECT_FALSE(report.opened) << what;
    EXPECT_FALSE(report.error.empty()) << what;
  }
  EXPECT_TRUE(filesUnder("in").empty());

  // An archive that opens but whose data was damaged on the way: that entry is refused.
  std::string damaged = good;
  damaged[46] = static_cast<char>(damaged[46] ^ 0x55);
  write("bad.zip", damaged);
  const platform::ExtractReport report = platform::archiveExtract(root + "bad.zip", {"*.*"}, {}, root + "in");
  EXPECT_TRUE(report.opened);
  EXPECT_EQ(report.refused, std::vector<std::string>{"ZAB_KS_P.DAT"});
  EXPECT_TRUE(filesUnder("in").empty());
}

}  // namespace
