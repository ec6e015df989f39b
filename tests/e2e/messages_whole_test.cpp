// Messages as the addressee meets them: the same player reading on two nodes at once while new
// messages arrive, and (below) what the editors and the reader make of long and unusual bodies.
// Sessions move in lockstep on the texts the callers see, never on a clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"
#include "messages/message_fixtures.h"
#include "messages/message_record.h"
#include "support/ansi_decoder.h"

namespace {

class MessagesWhole : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("KESTROVA_PAUSE_LIMIT_MS", "0", 1);
    prepareDoorDir(dir, "SystemName Test BBS\nMaxGames -1\n", 1);
    dir.write("PLAYER.DAT", playerImage({"Alice", "Alice Adams", 0, 0, 0, 1}) + playerImage({"Bob", "Bob Brown", 0, 0, 1, 1}) +
                                playerImage({"Carol", "Carol Clark", 0, 0, 2, 1}));
  }
  void TearDown() override { ::unsetenv("KESTROVA_PAUSE_LIMIT_MS"); }

  void append(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir.path + name, std::ios::binary | std::ios::app) << bytes;
  }
  static std::string fromAlice(const std::string& body) { return storedMessageBytes("Alice", "Alice Adams", 0, body); }

  DoorDir dir;
};

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A screen row as the caller's terminal shows it, blanks at the end left out.
std::string screenRow(const std::string& output, int row) {
  AnsiDecoder screen;
  screen.feed(output);
  std::string text;
  for (int c = 1; c <= 80; ++c) text += static_cast<char>(screen.ch(row, c));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A row of the full-screen editor's area (columns 5 to 75), blanks at the end left out.
std::string areaRow(const std::string& output, int row) {
  std::string text = screenRow(output, row) + std::string(80, ' ');
  text = text.substr(4, 71);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> bodiesIn(const std::string& file) {
  std::vector<std::string> bodies;
  messages::StoredMessageView m;
  for (std::size_t at = 0; messages::scanStoredMessage(file, at, m); at = m.next) bodies.emplace_back(m.body);
  return bodies;
}

// With a message on the screen: declines to answer it and every one after, up to the main menu.
// Answers each message's pause and reply question until the main menu; the screen of every
// message shown on the way (after the one on the screen now) goes into shown.
bool readOnToTheMenu(DoorProcess& door, std::vector<std::string>* shown = nullptr) {
  for (;;) {
    const std::string pause = topRows(door.screen(), 8);  // this message's header and first line
    if (!step(door, " ", "reply to this message")) return false;
    const std::size_t from = door.output().size();
    door.send("N");
    const int next = waitForScreen(door, from, {"Which: ", "Press any key"}, "reply to this message", pause);
    if (next < 0) return false;
    if (next == 0) return true;
    if (shown) shown->push_back(door.screen());
  }
}

// The screens that show text.
std::size_t screensWith(const std::vector<std::string>& screens, const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(screens.begin(), screens.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; }));
}

}  // namespace

// Carol reads on nodes 3 and 5. Node 3 reads both old messages, takes the three that arrive next
// and drops the line while the first is on the screen; node 5 meanwhile still shows the first old
// one. Each node takes out of the reading copy only what it showed: node 5 goes on with the new
// messages, none is lost, and nothing stays behind.
TEST_F(MessagesWhole, TheSamePlayerReadingOnTwoNodesLosesNoMessage) {
  append("2.MSG", fromAlice("Old message one") + fromAlice("Old message two"));
  writeNodeDropFile(dir, 3, "Carol Clark");
  writeNodeDropFile(dir, 5, "Carol Clark");
  auto node3 = callNode(dir, 3);
  ASSERT_TRUE(node3->waitFor("Old message one")) << node3->output();
  auto node5 = callNode(dir, 5);
  ASSERT_TRUE(node5->waitFor("Old message one")) << node5->output();

  ASSERT_TRUE(step(*node3, " ", "reply to this message"));
  ASSERT_TRUE(step(*node3, "N", "Old message two"));
  ASSERT_TRUE(readOnToTheMenu(*node3)) << node3->output();
  append("2.MSG", fromAlice("New message four") + fromAlice("New message five") + fromAlice("New message six"));
  ASSERT_TRUE(step(*node3, "L", "Press any key"));
  ASSERT_TRUE(step(*node3, " ", "New message four")) << node3->output();
  node3->hangUp();
  EXPECT_EQ(node3->wait(), 0);

  std::vector<std::string> shown;
  ASSERT_TRUE(readOnToTheMenu(*node5, &shown)) << node5->output();
  ASSERT_TRUE(step(*node5, "L", "Press any key"));
  ASSERT_TRUE(step(*node5, " ", "Which: "));
  EXPECT_EQ(screensWith(shown, "New message four"), 1u) << node5->output();
  EXPECT_EQ(screensWith(shown, "New message five"), 1u);
  EXPECT_EQ(screensWith(shown, "New message six"), 1u);
  EXPECT_EQ(screensWith(shown, "Old message two"), 0u) << "node 3 read it to the end";
  EXPECT_FALSE(dir.exists("2.MSG"));
  EXPECT_FALSE(dir.exists("2.TMP"));
  ASSERT_TRUE(step(*node5, "Q", "Press any key"));
  node5->send(" ");
  EXPECT_EQ(node5->wait(), 0);
}

// A plain caller's line editor ends at Ctrl-Z, or at its fifteenth line when a long paste fills
// it: the keys that came after were meant for the text and never drive the main menu.
TEST_F(MessagesWhole, KeysTypedPastAnEditorsEndAreThrownAway) {
  writeNodeDropFile(dir, 1, "Alice Adams", 0);
  auto alice = callNode(dir, 1);
  ASSERT_TRUE(alice->waitFor("Which: ")) << alice->output();
  std::string paste;
  while (paste.size() < 5000) paste += "the quick brown fox jumps over the lazy dog ";
  for (const std::string& typed : {std::string("abc\x1axL"), paste}) {
    ASSERT_TRUE(step(*alice, "S", "or q)uit"));
    ASSERT_TRUE(step(*alice, "N", "send mail to:"));
    ASSERT_TRUE(step(*alice, "Bob\r", "Do you mean Bob"));
    ASSERT_TRUE(step(*alice, "Y", " 1: ")) << alice->output();
    const std::size_t from = alice->output().size();
    ASSERT_TRUE(step(*alice, typed, "Which: ")) << alice->output().substr(from);
    // The next key the caller types is the first the menu sees.
    ASSERT_TRUE(step(*alice, "C", "has NOT been setup for Inter-BBS")) << alice->output().substr(from);
    EXPECT_EQ(alice->output().find("Player's Handle", from), std::string::npos) << "the player list ran";
    ASSERT_TRUE(step(*alice, " ", "Which: "));
  }
  const std::vector<std::string> bodies = bodiesIn(dir.read("1.MSG"));
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], "abc");
  EXPECT_EQ(bodies[1].rfind("the quick brown fox", 0), 0u);
  alice->hangUp();
  EXPECT_EQ(alice->wait(), 0);
}

// An ANSI caller pastes far more than a message holds into the full-screen editor: one bell for
// the paste, and the text kept is a whole message with its rows' line breaks, counted in the
// limit. The addressee's reader shows all of it, page by page under the header.
TEST_F(MessagesWhole, AFullMessageIsStoredWithItsRowBreaksAndReadWhole) {
  writeNodeDropFile(dir, 1, "Alice Adams");
  writeNodeDropFile(dir, 2, "Bob Brown");
  auto alice = callNode(dir, 1);
  ASSERT_TRUE(alice->waitFor("Which: ")) << alice->output();
  ASSERT_TRUE(step(*alice, "S", "or q)uit"));
  ASSERT_TRUE(step(*alice, "N", "send mail to:"));
  ASSERT_TRUE(step(*alice, "Bob\r", "Do you mean Bob"));
  ASSERT_TRUE(step(*alice, "Y", "To: Bob on Test BBS"));
  std::string paste;
  for (int i = 0; paste.size() < 5000; ++i) paste += "w" + std::to_string(i) + " ";
  const std::size_t from = alice->output().size();
  ASSERT_TRUE(step(*alice, paste + "\x1a", "Save Message"));
  EXPECT_EQ(count(alice->output().substr(from), "\a"), 1u);
  ASSERT_TRUE(step(*alice, "S", "Which: "));
  alice->hangUp();
  EXPECT_EQ(alice->wait(), 0);

  const std::vector<std::string> bodies = bodiesIn(dir.read("1.MSG"));
  ASSERT_EQ(bodies.size(), 1u);
  const std::string& body = bodies[0];
  EXPECT_GT(body.size(), 3700u);
  EXPECT_LE(body.size(), 3749u);
  // Every row as the editor showed it (71 columns), ended by CR LF, the words in their order.
  std::string words;
  for (std::size_t at = 0; at < body.size();) {
    std::size_t end = body.find("\r\n", at);
    if (end == std::string::npos) end = body.size();
    EXPECT_LE(end - at, 71u) << body.substr(at, end - at);
    words += body.substr(at, end - at);
    at = end + 2;
  }
  EXPECT_EQ(paste.rfind(words, 0), 0u);

  // Bob reads it: fifteen rows to a page (a CR LF shows as a row and an empty row), the header on
  // every page, and the last word of the text on the last page.
  auto bob = callNode(dir, 2);
  const std::string last = words.substr(words.find_last_of(' ', words.size() - 2) + 1);
  int pages = 1;
  std::string lastPage;
  for (;; ++pages) {
    ASSERT_TRUE(bob->waitFor("Press any key")) << bob->output();
    lastPage = bob->screen();
    EXPECT_NE(screenRow(bob->output(), 6).find("From: Alice on Test BBS"), std::string::npos)
        << "page " << pages << ": " << screenRow(bob->output(), 6);
    bob->mark();
    bob->send(" ");
    const std::size_t at = bob->output().size();
    if (waitForScreen(*bob, at, {"reply to this message", "Press any key"}, "", lastPage) == 0) break;
    ASSERT_LT(pages, 200);
  }
  EXPECT_NE(lastPage.find(last), std::string::npos) << last << "\n" << lastPage;
  // Each CR LF ends a row and then an empty one: n rows of text take 2n - 1 screen rows.
  const long rows = 2 * (std::count(body.begin(), body.end(), '\n') + 1) - 1;
  EXPECT_EQ(pages, static_cast<int>((rows + 14) / 15));
  bob->hangUp();
  EXPECT_EQ(bob->wait(), 0);
}

// Lines longer than the screen (the line editor joins the rows it wrapped) take the rows they
// need: the page ends before the header would scroll away.
TEST_F(MessagesWhole, LongLinesArePagedByTheRowsTheyTake) {
  std::string body;
  for (int line = 1; line <= 5; ++line) {
    for (int word = 0; word < 40; ++word) body += "L" + std::to_string(line) + "w" + std::to_string(word) + " ";
    body += "\r\n";
  }
  append("2.MSG", fromAlice(body));
  writeNodeDropFile(dir, 3, "Carol Clark");
  auto carol = callNode(dir, 3);
  ASSERT_TRUE(carol->waitFor("Press any key")) << carol->output();
  EXPECT_NE(screenRow(carol->output(), 6).find("From: Alice on Test BBS"), std::string::npos) << carol->output();
  EXPECT_EQ(screenRow(carol->output(), 8).rfind("L1w0 ", 0), 0u);
  carol->hangUp();
  EXPECT_EQ(carol->wait(), 0);
}

// A reply quoting a body with a lone CR, a lone LF and control bytes: the editor shows the lines
// apart, as the reader does, and draws every byte as one cell (never sent raw to the terminal).
TEST_F(MessagesWhole, AQuotedBodyShowsInTheEditorAsTheReaderShowsIt) {
  append("2.MSG", fromAlice(std::string("one\rtwo\nthree \x01\x16\x7f\x19" "end")));
  writeNodeDropFile(dir, 3, "Carol Clark");
  auto carol = callNode(dir, 3);
  ASSERT_TRUE(carol->waitFor("Press any key")) << carol->output();
  EXPECT_EQ(screenRow(carol->output(), 8), "one");
  EXPECT_EQ(screenRow(carol->output(), 9), "two");
  EXPECT_EQ(screenRow(carol->output(), 10), "three ????end");
  ASSERT_TRUE(step(*carol, " ", "reply to this message"));
  ASSERT_TRUE(step(*carol, "Y", "quote the original message"));
  const std::size_t from = carol->output().size();
  ASSERT_TRUE(step(*carol, "Y", "To: Alice on Test BBS"));
  ASSERT_TRUE(waitForAny(*carol, from, {"end"}) == 0);
  // The area starts at column 5 of row 10; the cursor stays in it.
  const std::string shown = carol->output();
  EXPECT_EQ(areaRow(shown, 10), ">one");
  EXPECT_EQ(areaRow(shown, 11), "two");
  EXPECT_EQ(areaRow(shown, 12), ">three ????end");
  for (char raw : {'\x01', '\x16', '\x7f', '\x19'}) EXPECT_EQ(shown.find(raw, from), std::string::npos) << int(raw);
  ASSERT_TRUE(step(*carol, "\x1a", "Save Message"));
  ASSERT_TRUE(step(*carol, "S", "Which: "));
  carol->hangUp();
  EXPECT_EQ(carol->wait(), 0);
  // The reply keeps the bytes it was given; only the screen shows them as glyphs.
  const std::vector<std::string> bodies = bodiesIn(dir.read("0.MSG"));
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], std::string(">one\rtwo\n>three \x01\x16\x7f\x19" "end"));
}
