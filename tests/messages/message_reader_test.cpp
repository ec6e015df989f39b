// Reading messages as the caller meets them: the screens, the reply question, and what is left
// on disk afterwards, also when the reading copy cannot be opened, the call ends midway or a
// message arrives meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "menus/main_menu.h"
#include "messages/message_body.h"
#include "messages/message_files.h"
#include "messages/message_fixtures.h"
#include "messages/message_reader.h"
#include "messages/messages_door.h"
#include "platform/paths.h"
#include "screens/shown_text.h"

namespace {

const PlayerSpec kAnnie{"Annie", "Ann Smith"};
const PlayerSpec kBea{"Bea", "Bea Jones"};

class MessageReader : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    callerIs(kBea, 1);
  }
  static int readAll(DoorHarness& door) {
    return door.run([] { messages::readMessages(); });
  }
};

// Text, with nothing but colour changes (ESC [ digits and ; m) among it.
bool printableOrColour(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) {
      std::size_t end = bytes.find_first_not_of("0123456789;", i + 2);
      if (bytes.compare(i, 2, "\x1b[") != 0 || end == std::string::npos || bytes[end] != 'm') return false;
      i = end;
      continue;
    }
    if (byte < 32 || byte == 127) return false;
  }
  return true;
}

std::string fromAnnie(const std::string& body) { return storedMessageBytes("Annie", "Ann Smith", 0, body); }

}  // namespace

TEST_F(MessageReader, NoMessageFileShowsNothingAndCreatesNothing) {
  DoorHarness door;
  EXPECT_EQ(readAll(door), -1);
  EXPECT_EQ(shownText(door.sent()), "");
  EXPECT_FALSE(platform::fileExists(door.path("1.MSG")));
  EXPECT_FALSE(platform::fileExists(door.path("1.TMP")));
}

TEST_F(MessageReader, EachMessageHasItsScreenAndReplyQuestionAndAllAreGoneAfterwards) {
  DoorHarness door;
  door.writeFile("1.MSG", fromAnnie("First\r\n") + storedMessageBytes("Carl", "Carl C", 0, "Second"));
  door.keys(" N" " \r");  // pause and reply question (N, then Enter) for each
  EXPECT_EQ(readAll(door), -1);
  const std::string shown = shownText(door.sent());
  EXPECT_EQ(countIn(shown, "From: Annie on Test BBS"), 1);
  EXPECT_EQ(countIn(shown, "From: Carl on Test BBS"), 1);
  EXPECT_LT(shown.find("First"), shown.find("Second"));
  EXPECT_EQ(countIn(shown, "Do you want to reply to this message (y/N) ?"), 2);
  EXPECT_EQ(door.row(6), "      From: Carl on Test BBS");
  EXPECT_EQ(door.row(8), "Second");
  EXPECT_TRUE(door.terminal().inputEmpty());
  EXPECT_FALSE(platform::fileExists(door.path("1.MSG")));
  EXPECT_FALSE(platform::fileExists(door.path("1.TMP")));
}

TEST_F(MessageReader, BodyLinesEndAtCrAndAtLf) {
  DoorHarness door;
  door.writeFile("1.MSG", fromAnnie("one\r\ntwo\r\n"));
  door.keys(" N");
  readAll(door);
  // CR LF is two line ends: each line is followed by an empty one.
  EXPECT_EQ(door.row(8), "one");
  EXPECT_EQ(door.row(9), "");
  EXPECT_EQ(door.row(10), "two");
  EXPECT_EQ(door.row(11), "");
  EXPECT_EQ(door.row(12), std::string(25, ' ') + "< Press any key to continue >");
}

TEST_F(MessageReader, FifteenLinesToAPageThenTheContinuation) {
  std::string body;
  for (int i = 1; i <= 20; ++i) body += "line " + std::to_string(i) + "\n";
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi);
    DoorHarness door(CallerOptions{.ansi = ansi});
    door.writeFile("1.MSG", fromAnnie(body));
    door.keys("  N");
    EXPECT_EQ(readAll(door), -1);
    const std::string shown = shownText(door.sent());
    const auto pause = shown.find("Press any key");
    ASSERT_NE(pause, std::string::npos);
    EXPECT_LT(shown.find("line 15\r\n"), pause);
    EXPECT_GT(shown.find("line 16\r\n"), pause);
    EXPECT_EQ(countIn(shown, "<Continued>"), ansi ? 1 : 0);
    EXPECT_EQ(countIn(shown, "From: Annie on Test BBS"), 2);
    if (ansi) {
      EXPECT_EQ(door.row(6), "      From: Annie on Test BBS <Continued>");
      EXPECT_EQ(door.row(8), "line 16");
      EXPECT_EQ(door.row(12), "line 20");
    }
  }
}

// A full body without a line break (the line editor joins the rows it wrapped) is shown whole,
// in rows of the screen, fifteen to a page: 3749 characters take 48 rows of 79, four pages.
TEST_F(MessageReader, ALongBodyIsShownWholeFifteenScreenRowsToAPage) {
  std::string body;
  for (int i = 0; body.size() < 3749; ++i) body += "word" + std::to_string(i % 10) + " ";
  body.resize(3748);
  body += '&';
  for (bool ansi : {true, false}) {
    SCOPED_TRACE(ansi);
    DoorHarness door(CallerOptions{.ansi = ansi});
    door.writeFile("1.MSG", fromAnnie(body));
    door.keys("    N");
    readAll(door);
    if (ansi) {
      // The last page: the header where it was, the last four rows below it.
      EXPECT_EQ(door.row(6), "      From: Annie on Test BBS <Continued>");
      EXPECT_EQ(door.row(8).substr(0, 6), "word5 ");
      EXPECT_EQ(door.row(11), "word&");
      EXPECT_EQ(door.row(12), std::string(25, ' ') + "< Press any key to continue >");
    } else {
      // (An ANSI caller's stream also holds the cells a closing window puts back.)
      const std::string shown = shownText(door.sent());
      EXPECT_EQ(countIn(shown, "word"), countIn(body, "word"));
      EXPECT_EQ(countIn(shown, "&"), 1);
      EXPECT_EQ(countIn(shown, "Press any key"), 4);
    }
  }
}

TEST_F(MessageReader, ColourNamesColourTheBodyButNoTerminalCommandGetsThrough) {
  const std::string body = "`bright red`Red\x1b[2J\x0c\x07\x08\x16\x01\x19\x0e end\tx\x7f";
  for (CallerOptions caller : {CallerOptions{}, CallerOptions{.ansi = false, .avatar = true},
                               CallerOptions{.ansi = false}}) {
    SCOPED_TRACE(caller.avatar ? "avatar" : caller.ansi ? "ansi" : "plain");
    DoorHarness door(caller);
    door.writeFile("1.MSG", fromAnnie(body) + storedMessageBytes("Evil\x1b[5m", "x", 0, "b"));
    door.keys(" N N");
    readAll(door);
    // What the door sent for the body's line and for the sender's name: text and colours only.
    const std::string sent = door.sent();
    const auto line = sent.find("Red");
    ASSERT_NE(line, std::string::npos);
    EXPECT_TRUE(printableOrColour(sent.substr(line, sent.find(" end", line) - line))) << testing::PrintToString(sent.substr(line, 40));
    const auto name = sent.find("Evil");
    ASSERT_NE(name, std::string::npos);
    EXPECT_TRUE(printableOrColour(sent.substr(name, 8)));
    const std::string shown = shownText(sent);
    EXPECT_NE(shown.find("Red?[2J??????? end x?"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Evil?[5m"), std::string::npos);
  }
  DoorHarness door;
  door.writeFile("1.MSG", fromAnnie(body));
  door.keys(" ");
  readAll(door);
  EXPECT_EQ(door.row(8).substr(0, 3), "Red");
  EXPECT_EQ(door.attr(8, 1), 0x0C);  // bright red on black
}

TEST_F(MessageReader, DamagedLengthsAreReadInStep) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.writeFile("1.MSG", storedMessageWithLength("Neg", "", -7) + storedMessageWithLength("Huge", std::string(5000, 'h'), 5000) +
                              fromAnnie("fine") + storedMessageWithLength("Cut", "end", 900));
  // The huge body is cut to the buffer's 3750 bytes: 48 rows, four pages, each led by its sender.
  door.keys(" N" "    N" " N N");
  EXPECT_EQ(readAll(door), -1);
  const std::string shown = shownText(door.sent());
  for (const char* sender : {"From: Neg", "From: Annie", "From: Cut"}) EXPECT_EQ(countIn(shown, sender), 1) << sender;
  EXPECT_EQ(countIn(shown, "From: Huge"), 4);
  EXPECT_EQ(countIn(shown, "h"), 3750 + 4);
  EXPECT_NE(shown.find("fine"), std::string::npos);
  EXPECT_NE(shown.find("end"), std::string::npos);
  EXPECT_FALSE(platform::fileExists(door.path("1.TMP")));
}

TEST_F(MessageReader, AReadingCopyThatCannotBeOpenedKeepsItsMessagesForTheNextReading) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.writeFile("1.MSG", fromAnnie("kept"));
  platform::setOpenFaultHook([&](const std::string& path) {
    return path == door.path("1.TMP") ? platform::OpenStatus::Failed : platform::OpenStatus::Opened;
  });
  EXPECT_EQ(readAll(door), -1);
  EXPECT_NE(shownText(door.sent()).find("ERROR: Couldn't open the Player's .MSG file"), std::string::npos);
  EXPECT_NE(door.readFile("ZAB1.LOG").find("ERROR: Couldn't open the Player's .MSG file"), std::string::npos);
  EXPECT_EQ(door.readFile("1.TMP"), fromAnnie("kept"));

  // A newer message meanwhile; while the old copy still cannot be read, the new one waits too.
  door.writeFile("1.MSG", storedMessageBytes("Carl", "Carl C", 0, "newer"));
  EXPECT_EQ(readAll(door), -1);
  EXPECT_EQ(door.readFile("1.TMP"), fromAnnie("kept"));
  EXPECT_EQ(door.readFile("1.MSG"), storedMessageBytes("Carl", "Carl C", 0, "newer"));

  platform::setOpenFaultHook({});
  door.keys(" N N");
  EXPECT_EQ(readAll(door), -1);
  const std::string shown = shownText(door.sent());
  EXPECT_LT(shown.find("kept"), shown.find("newer"));
  EXPECT_FALSE(platform::fileExists(door.path("1.TMP")));
  EXPECT_FALSE(platform::fileExists(door.path("1.MSG")));
}

TEST_F(MessageReader, ACallEndingMidwayLeavesTheUnansweredMessagesOnly) {
  const std::string second = storedMessageBytes("Carl", "Carl C", 0, "second");
  const std::string third = storedMessageBytes("Dee", "Dee D", 0, "third");
  DoorHarness door;
  door.writeFile("1.MSG", fromAnnie("first") + second + third);
  door.keys(" N" " ");  // the line drops at the second message's reply question
  EXPECT_EQ(readAll(door), 0);
  EXPECT_EQ(door.readFile("1.TMP"), second + third);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(door.dir()), {}), 1) << "no stray copy beside it";

  DoorHarness next;
  next.writeFile("1.TMP", second + third);  // the same door directory, as the next call finds it
  next.keys(" N N");
  EXPECT_EQ(next.run([] { messages::readMessages(); }), -1);
  const std::string shown = shownText(next.sent());
  EXPECT_EQ(shown.find("first"), std::string::npos);
  EXPECT_LT(shown.find("second"), shown.find("third"));
  EXPECT_FALSE(platform::fileExists(next.path("1.TMP")));
}

TEST_F(MessageReader, AMessageArrivingWhileTheCallerReadsWaitsForTheNextReading) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.writeFile("1.MSG", fromAnnie("early"));
  const std::string late = storedMessageBytes("Carl", "Carl C", 0, "late");
  // Another node appends at the moment the reader opens its copy.
  bool appended = false;
  platform::setOpenFaultHook([&](const std::string& path) {
    if (path == door.path("1.TMP") && !appended) {
      appended = true;
      EXPECT_TRUE(messages::appendMessageRecord(messages::playerMessagePath(1), late));
    }
    return platform::OpenStatus::Opened;
  });
  door.keys(" N");
  EXPECT_EQ(readAll(door), -1);
  EXPECT_TRUE(appended);
  EXPECT_EQ(shownText(door.sent()).find("late"), std::string::npos);
  EXPECT_EQ(door.readFile("1.MSG"), late);

  platform::setOpenFaultHook({});
  door.keys(" N");
  readAll(door);
  EXPECT_NE(shownText(door.sent()).find("late"), std::string::npos);
  EXPECT_FALSE(platform::fileExists(door.path("1.MSG")));
}

TEST_F(MessageReader, TheMainMenuShowsWhatArrivedSinceItWasLastDrawn) {
  DoorHarness door(CallerOptions{.ansi = false});
  writePlayerFile(door, {PlayerSpec{"Annie", "Ann Smith"}, kBea});
  // S: a note to oneself; the menu drawn next shows it first; then Q.
  door.keys("S" "N" "Bea\r" "Y" "note to self\r\x1a" " N" "Q");
  EXPECT_EQ(door.run([] { menus::mainMenu(); }), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  const std::string shown = shownText(door.sent());
  const auto note = shown.find("From: Bea on Test BBS");
  ASSERT_NE(note, std::string::npos);
  EXPECT_EQ(countIn(shown, "Which: "), 2);
  EXPECT_LT(shown.find("Which: "), note);
  EXPECT_LT(note, shown.rfind("Which: "));
  EXPECT_FALSE(platform::fileExists(door.path("1.MSG")));
}

// Where the reader breaks a body line into screen rows (here 10 columns wide: 9 shown each).
TEST(ScreenRowsOf, BreaksAfterBlanksCutsLongWordsAndGivesColourNamesNoRoom) {
  struct Case {
    std::string line;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"", {""}},
      {"short", {"short"}},
      {"ninechars", {"ninechars"}},
      {"one two three four", {"one two ", "three ", "four"}},
      {"abcdefghijklmnop", {"abcdefghi", "jklmnop"}},
      {"`bright red`ninechars`cyan`", {"`bright red`ninechars`cyan`"}},
      {"`red`abc `blue`defgh ij", {"`red`abc ", "`blue`defgh ij"}},
      {"a`b cdefghijk", {"a`b ", "cdefghijk"}},  // a lone backquote is text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> rows;
    for (std::string_view row : messages::screenRowsOf(c.line, 10)) rows.emplace_back(row);
    EXPECT_EQ(rows, c.rows);
  }
}
