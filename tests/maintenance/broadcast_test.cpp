// The sysop's broadcast (SENDALL) as the sysop meets it: the attach question, the path or the
// subject, the full-screen editor in its box, and then one netmail to every other member of
// INTERBBS.CFG, linked or not. Answers that end it write no netmail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fidonet/netmail_message.h"
#include "league/league_door.h"
#include "maintenance/broadcast.h"

namespace fs = std::filesystem;

namespace {

// One netmail file, cut at kNetmailHeaderSize into its decoded header and the bytes that follow.
struct Sent {
  NetmailHeader header;
  std::string body;
};

class Broadcast : public testing::Test {
 protected:
  // This BBS is 3; the others of the table are 1, 5 and 4 (4 linked with nobody).
  Broadcast() : league("1:1/3") {}

  // The keys hold the whole conversation and are queued before the run: the answer to the attach
  // question, the path or subject with its Enter, the text, then Ctrl-Z and a menu letter, and a
  // last key for the closing pause. When they run out early, the run ends at that point.
  void sendAll(const std::string& keys) {
    league.door.keys(keys);
    league.door.run([] { maintenance::sendSysopMessage(); });
  }
  std::vector<Sent> netmails() const {
    std::vector<Sent> sent;
    for (const std::string& name : league.files("netmail")) {
      const std::string bytes = league.door.readFile("netmail/" + name);
      // A file too short to hold a header is passed over, since decoding it would read past its
      // bytes.
      if (bytes.size() < kNetmailHeaderSize) continue;
      sent.push_back({fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data())),
                      bytes.substr(kNetmailHeaderSize)});
    }
    return sent;
  }
  // Searches all output since the door was made, so a test that runs several cases has to cut out
  // its own part.
  bool shown(const std::string& text) const { return league.shown().find(text) != std::string::npos; }

  LeagueDoor league;
};

TEST_F(Broadcast, ASubjectAndATextGoToEveryOtherMember) {
  sendAll(std::string("N") + "League news\r" + "Day two starts now.\rGood luck!" + "\x1a" + "s" + " ");
  EXPECT_TRUE(shown("Do you wish to attach a file (y/N)?"));
  EXPECT_TRUE(shown("Use [CTRL]-[Z] or [ESC] for pop-up menu (Save, or Abort)"));
  EXPECT_TRUE(shown("Sending the message to ALL league members"));
  EXPECT_TRUE(shown("Finished"));
  EXPECT_TRUE(league.logged("Sending Message to all League Members"));

  const std::vector<Sent> sent = netmails();
  ASSERT_EQ(sent.size(), 3u);
  // The nodes are compared by position, so the netmail files must list in the order in which they
  // were written.
  const std::uint16_t nodes[] = {1, 5, 4};  // table order, this BBS left out
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    const NetmailHeader& h = sent[i].header;
    EXPECT_EQ(h.destNode, nodes[i]);
    EXPECT_EQ(h.origNode, 3);
    EXPECT_EQ(h.fromName, "Sysop");
    EXPECT_EQ(h.toName, "Sysop");
    EXPECT_EQ(h.subject, "League news");
    EXPECT_EQ(h.attribute & netmail_attr::kFileAttached, 0);
    // The Enter typed inside the text arrives as a carriage return and a line feed, and the text
    // itself begins on a new line of the body.
    EXPECT_NE(sent[i].body.find("\rDay two starts now.\r\nGood luck!"), std::string::npos) << sent[i].body;
    EXPECT_EQ(sent[i].body.find("FLAGS"), std::string::npos);
  }
}

// The keys stop after the typed word, with no Ctrl-Z, so the screen stays as the editor drew it.
TEST_F(Broadcast, TheEditorRunsInsideItsBox) {
  league.door.keys(std::string("N") + "Box\r" + "typed");
  league.door.run([] { maintenance::sendSysopMessage(); });  // the sysop leaves inside the editor
  // The box from (4,9) to (76,23), in the kit's box characters (the test door keeps its
  // single-line defaults), and the editing area inside it.
  EXPECT_EQ(league.door.ch(9, 4), 0xDA);
  // ch takes the row first: the corner (4,9) is read as ch(9, 4).
  EXPECT_EQ(league.door.ch(9, 5), 0xC4);
  EXPECT_EQ(league.door.ch(9, 76), 0xBF);
  EXPECT_EQ(league.door.ch(23, 4), 0xC0);
  EXPECT_EQ(league.door.ch(23, 76), 0xD9);
  EXPECT_EQ(league.door.ch(16, 76), 0xB3);
  // The row is a string counted from 0, so index 4 is column 5, the first one inside the border at
  // column 4.
  EXPECT_EQ(league.door.row(10).substr(4, 5), "typed");
  EXPECT_TRUE(netmails().empty());
}

TEST_F(Broadcast, AnAttachedFileIsNamedInEverySubject) {
  league.door.writeFile("RULES.TXT", "the rules");
  const std::string path = league.door.path("RULES.TXT");
  sendAll("Y" + path + "\r" + "The new rules are attached." + "\x1a" + "s" + " ");
  const std::vector<Sent> sent = netmails();
  ASSERT_EQ(sent.size(), 3u);
  for (const Sent& s : sent) {
    // The full path takes the place of the subject; in this branch no subject is asked for.
    EXPECT_EQ(s.header.subject, path);
    EXPECT_NE(s.header.attribute & netmail_attr::kFileAttached, 0);
    EXPECT_EQ(s.body.find("FLAGS"), std::string::npos) << "the mailer must leave the sysop's file";
  }
  EXPECT_EQ(league.door.readFile("RULES.TXT"), "the rules");
}

TEST_F(Broadcast, AnswersThatEndItWriteNoNetmail) {
  fs::create_directories(league.door.path("adir"));
  struct Case {
    const char* name;
    std::string keys;
    std::string shownText;  // "" : ends without a word
  };
  // Blank input is judged by its length. Nine spaces as a path end the dialogue silently, while
  // twelve are looked up as a file name. As a subject, twelve spaces abort, but the fifteen of the
  // next test are sent. The literal is split before "a " because the letter would otherwise be
  // read as a further hex digit of \x1a.
  const Case cases[] = {
      {"a path that does not exist", "Y/no/such/file\r ", "/no/such/file does not exist!"},
      {"a path naming a directory", "Y" + league.door.path("adir") + "\r ", league.door.path("adir") + " does not exist!"},
      {"control bytes are not taken", "Y\x01nofile\x07\x1b\r ", "nofile does not exist!"},
      {"a path of nine spaces", "Y         \r", ""},
      {"a path of twelve spaces", "Y            \r ", "            does not exist!"},
      {"a subject of twelve spaces", "N            \r", "Aborted!"},
      {"Enter asks for the subject; an empty text", "\rSubject\r\x1a" "s ", "Aborted!"},
      {"the editor's abort", "NSubject\rsome text\x1a" "a ", "Aborted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one door, so the output is cut here to keep an earlier case's message from
    // answering for a later one.
    const std::size_t before = league.door.sent().size();
    sendAll(c.keys);
    const std::string after = shownText(league.door.sent().substr(before));
    // Searching for an empty text succeeds in any output, so the silent case has to check that
    // neither message appeared.
    if (c.shownText.empty()) {
      EXPECT_EQ(after.find("does not exist"), std::string::npos) << after;
      EXPECT_EQ(after.find("Aborted"), std::string::npos) << after;
    } else {
      EXPECT_NE(after.find(c.shownText), std::string::npos) << after;
    }
    EXPECT_EQ(after.find("Sending the message"), std::string::npos) << after;
    EXPECT_TRUE(netmails().empty());
  }
}

TEST_F(Broadcast, ASubjectOfFifteenSpacesIsSent) {
  sendAll("N               \rText\x1a" "s ");
  const std::vector<Sent> sent = netmails();
  ASSERT_EQ(sent.size(), 3u);
  // The spaces reach the header untrimmed.
  EXPECT_EQ(sent[0].header.subject, std::string(15, ' '));
}

// The table's only entry is this BBS, which is left out of the sending. That leaves no netmail to
// write, and the run still reports that it finished.
TEST(BroadcastAlone, ALeagueOfThisBbsAloneSendsNothingAndFinishes) {
  LeagueDoor league("1:1/1", "LinkWith 1:1/1\r\nLinkName Hub BBS\r\nLinkNumber 1\r\n");
  league.door.keys("NHello\rText\x1a" "s ");
  league.door.run([] { maintenance::sendSysopMessage(); });
  EXPECT_NE(league.shown().find("Finished"), std::string::npos);
  EXPECT_TRUE(league.files("netmail").empty());
}

TEST(BroadcastAlone, AMissingNetmailDirectoryIsReported) {
  LeagueDoor league("1:1/3");
  // The directory is removed after the league door is set up, and the keys are those of a normal
  // broadcast, so the error comes from the sending and not from an answer.
  fs::remove_all(league.door.path("netmail"));
  league.door.keys("NHello\rText\x1a" "s ");
  league.door.run([] { maintenance::sendSysopMessage(); });
  EXPECT_NE(league.shown().find("IBBS ERROR: Missing NetMail Directory"), std::string::npos);
  EXPECT_TRUE(league.logged("IBBS ERROR: Missing NetMail Directory"));
}

}  // namespace
