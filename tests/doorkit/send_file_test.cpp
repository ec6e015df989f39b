// od_send_file: which file a caller gets, how each kind is shown, and the SAUCE record that
// must stay out of sight.
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>

#include "doorkit/screen/screen_file.h"
#include "support/door_harness.h"

using namespace od;

namespace {
std::string sauce(int comments) {
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[104] = static_cast<char>(comments);
  return record;
}
}  // namespace

TEST(SendFile, WithoutExtensionTheCallersKindIsChosen) {
  struct Case {
    const char* name;
    CallerOptions caller;
    std::vector<const char*> files;  // present in the door directory
    const char* shows;               // row 1 afterwards, "" = nothing shown
  };
  const Case cases[] = {
      {"ANSI caller, all three", {.ansi = true}, {"MENU.RIP", "MENU.ANS", "MENU.ASC"}, "ans"},
      {"RIP caller, all three", {.ansi = true, .rip = true}, {"MENU.RIP", "MENU.ANS", "MENU.ASC"}, ""},
      {"RIP caller, no RIP file", {.ansi = true, .rip = true}, {"MENU.ANS", "MENU.ASC"}, "ans"},
      {"AVATAR caller", {.ansi = false, .avatar = true}, {"MENU.ANS", "MENU.ASC"}, "ans"},
      {"plain caller", {.ansi = false}, {"MENU.RIP", "MENU.ANS", "MENU.ASC"}, "asc"},
      {"ANSI caller, only ASCII", {.ansi = true}, {"MENU.ASC"}, "asc"},
      {"plain caller, only ANSI", {.ansi = false}, {"MENU.ANS"}, ""},
      {"names in any case", {.ansi = true}, {"menu.Ans"}, "ans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness door(c.caller);
    for (const char* file : c.files) {
      std::string ext = std::filesystem::path(file).extension().string().substr(1);
      for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      door.writeFile(file, ext == "rip" ? "!|1K|#|#\r\n" : ext == "ans" ? "\x1b[1;31mans" : "asc");
    }
    const int shown = od_send_file(door.path("MENU").c_str());
    EXPECT_EQ(shown != 0, std::string(c.shows) != "" || c.caller.rip);
    EXPECT_EQ(door.row(1), c.shows);
  }
}

TEST(SendFile, KindsAreShownTheirOwnWay) {
  DoorHarness door;
  // Plain text: a lone LF ends a line as CR LF does.
  door.writeFile("NEWS.ASC", "one\ntwo\r\nthree");
  ASSERT_NE(od_send_file(door.path("NEWS.ASC").c_str()), 0);
  EXPECT_EQ(door.row(1), "one");
  EXPECT_EQ(door.row(2), "two");
  EXPECT_EQ(door.row(3), "three");
  EXPECT_EQ(door.sent().substr(door.sent().size() - 15), "one\r\ntwo\r\nthree");

  // ANSI goes out as it is and into the model through the interpreter.
  door.terminal().clearOutput();
  const std::string art = "\x1b[2J\x1b[5;10H\x1b[1;33;44mArt\x1b[0m";
  door.writeFile("ART.ANS", art);
  ASSERT_NE(od_send_file(door.path("ART.ANS").c_str()), 0);
  EXPECT_NE(door.sent().find(art), std::string::npos);
  EXPECT_EQ(door.row(5), "         Art");
  EXPECT_EQ(door.attr(5, 10), 0x1E);

  // A plain caller gets the text of an ANSI file without its sequences.
  DoorHarness plain(CallerOptions{.ansi = false});
  plain.writeFile("ART.ANS", art);
  ASSERT_NE(od_send_file(plain.path("ART.ANS").c_str()), 0);
  EXPECT_EQ(plain.sent(), "Art");
}

TEST(SendFile, SauceRecordIsNotShown) {
  const std::string picture = "\x1b[1mHello";
  struct Case {
    const char* name;
    std::string file;
    std::string shown;
  };
  const Case cases[] = {
      {"record", picture + "\x1A" + sauce(0), picture},
      {"record without EOF byte", picture + sauce(0), picture},
      {"comments", picture + "\x1A" + "COMNT" + std::string(128, 'c') + sauce(2), picture},
      {"comment count without block", picture + "\x1A" + sauce(3), picture},
      {"no record", picture + "\x1A" + "SAUCE", picture + "\x1A" + "SAUCE"},
      {"short file", "Hi", "Hi"},
  };
  for (const Case& c : cases) EXPECT_EQ(od::kit::withoutSauce(c.file), c.shown) << c.name;

  DoorHarness door;
  door.writeFile("LOGO.ANS", "Logo\x1A" + sauce(0));
  ASSERT_NE(od_send_file(door.path("LOGO").c_str()), 0);
  EXPECT_EQ(door.row(1), "Logo");
  EXPECT_EQ(door.sent().find('\x1A'), std::string::npos);
  EXPECT_EQ(door.sent().find("SAUCE"), std::string::npos);
}

TEST(SendFile, NothingToShowReturnsZero) {
  DoorHarness door;
  std::filesystem::create_directory(door.path("DIR.ANS"));
  EXPECT_EQ(od_send_file(door.path("DIR.ANS").c_str()), 0);
  EXPECT_EQ(od_send_file(door.path("DIR").c_str()), 0);
  EXPECT_EQ(od_send_file(door.path("MISSING").c_str()), 0);
  EXPECT_EQ(od_send_file(door.path("MISSING.ASC").c_str()), 0);
  EXPECT_EQ(od_send_file(""), 0);
  EXPECT_EQ(od_send_file(nullptr), 0);
  door.writeFile("LOCKED.ASC", "secret");
  std::filesystem::permissions(door.path("LOCKED.ASC"), std::filesystem::perms::none);
  // Root, and Windows, still read such a file: the case is only there where it is unreadable.
  if (!std::ifstream(door.path("LOCKED.ASC"))) {
    EXPECT_EQ(od_send_file(door.path("LOCKED.ASC").c_str()), 0);
  }
  EXPECT_EQ(door.sent(), "");
}
