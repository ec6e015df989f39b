// The start of a call through the built program, as a caller who types ahead meets it: a key
// typed while the door asks the terminal for its encoding, or during the credits, answers the
// first question (the title art before it does not swallow it); a key whose sequence looks like
// the terminal's answer is no answer; an -E option naming no encoding is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"

namespace {

// A new caller's door directory, with the shipped art libraries: the title art stands before
// the join question.
void newCallerDoor(const DoorDir& dir) {
  for (const char* lib : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    std::filesystem::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + lib, dir.path + lib);
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\n");
  dir.write("door32.sys",
            "2\n" + std::to_string(kChildSocketFd) + "\n38400\nSome BBS 1.0\n1\nAnn Caller\nAnn\n100\n60\n1\n1\n");
}

std::unique_ptr<DoorProcess> call(const DoorDir& dir) {
  return std::make_unique<DoorProcess>(DoorProcess::Channel::Socket, dir.path,
                                       std::vector<std::string>{"-D", dir.path, "-N", "1"}, std::vector<std::string>{},
                                       AnsweringTerminal::Utf8);
}

}  // namespace

TEST(CallStart, AKeyTypedAheadAnswersTheJoinQuestion) {
  const struct {
    const char* what;
    const char* typedAtOnce;   // before the terminal has answered the door's first question
    bool typeDuringCredits;    // Y typed once the credits are on the screen
  } cases[] = {
      {"Y during the probe", "Y", false},
      {"Ctrl-F3 then Y during the probe", "\x1b[1;5RY", false},
      {"Y during the credits", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDir dir;
    newCallerDoor(dir);
    auto door = call(dir);
    door->send(c.typedAtOnce);
    if (c.typeDuringCredits) {
      ASSERT_TRUE(door->waitFor("A patience tournament")) << door->output();
      door->send("Y");
    }
    // The join question is answered without another key: the handle is asked next.
    ASSERT_TRUE(door->waitFor("Please enter the handle")) << door->output();
    EXPECT_NE(door->screen().find("Would you like to join the Tournament"), std::string::npos) << door->screen();
    EXPECT_NE(dir.read("ZAB1.LOG").find("Encoding UTF-8: the terminal moved 1 column"), std::string::npos)
        << dir.read("ZAB1.LOG");
    door->hangUp();
    EXPECT_EQ(door->wait(), 0);
  }
}

TEST(CallStart, AnEncodingOptionNamingNoEncodingIsRefused) {
  DoorDir dir;
  newCallerDoor(dir);
  DoorProcess door(DoorProcess::Channel::Pty, dir.path, {"-D", dir.path, "-N", "1", "-E", "KOI8"});
  const char* says = "-E \"KOI8\" names no encoding (Auto, CP437 or UTF8)";
  EXPECT_TRUE(door.waitFor(says)) << door.output();
  EXPECT_EQ(door.wait(), 1);
  EXPECT_NE(dir.read("ZAB1.LOG").find(says), std::string::npos) << dir.read("ZAB1.LOG");
}
