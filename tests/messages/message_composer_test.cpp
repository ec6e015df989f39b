// Composing and sending as the caller meets it: the questions, the line editor, and the bytes
// that land in the addressee's message file or the outbound file for another BBS; replies from
// the reader; an addressee gone before delivery; the quote.
#include <gtest/gtest.h>

#include <string>

#include "doorkit/od.h"
#include "messages/message_body.h"
#include "messages/message_composer.h"
#include "messages/message_fixtures.h"
#include "messages/message_reader.h"
#include "messages/messages_door.h"
#include "platform/paths.h"
#include "screens/shown_text.h"

namespace {

const PlayerSpec kAnnie{"Annie", "Ann Smith", 0, 500};
const PlayerSpec kBea{"Bea", "Bea Jones", 0, 100};
const std::string kCtrlZ = "\x1a";

class MessageComposer : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    callerIs(kBea, 1);
  }
  static int send(DoorHarness& door, int form = messages::kNewMessage) {
    return door.run([form] { messages::sendMessage(form); });
  }
};

std::string fromBea(const std::string& body, int homeBbs = 0) {
  return storedMessageBytes("Bea", "Bea Jones", homeBbs, body);
}

}  // namespace

TEST_F(MessageComposer, QuitAtTheFirstQuestionAsksNothingMoreAndWritesNothing) {
  DoorHarness door;
  writePlayerFile(door, {kAnnie, kBea});
  door.keys("q");
  EXPECT_EQ(send(door), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  const std::string shown = shownText(door.sent());
  EXPECT_NE(shown.find("Do you want to view the list of players (y/N) or q)uit"), std::string::npos);
  EXPECT_EQ(shown.find("Enter the name"), std::string::npos);
  EXPECT_FALSE(platform::fileExists(door.path("0.MSG")));
}

TEST_F(MessageComposer, PlainCallerWritesToAPlayerHere) {
  DoorHarness door(CallerOptions{.ansi = false});
  writePlayerFile(door, {kAnnie, kBea});
  door.keys("\r" "ann\r" "Y" "Hello Annie\r" + kCtrlZ);
  EXPECT_EQ(send(door), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  const std::string shown = shownText(door.sent());
  EXPECT_NE(shown.find("Enter the name of the person you want to send mail to:\n\r"), std::string::npos);
  EXPECT_NE(shown.find("Do you mean Annie on Test BBS (Y/n) ?"), std::string::npos);
  EXPECT_NE(shown.find("Use Ctrl-Z, Ctrl-K, or Escape to save message, Ctrl-C to abort (15 line Max)\n\r"
                       "To: Annie on Test BBS\n\r\n\r\r\n 1: Hello Annie\r\n 2: "),
            std::string::npos)
      << shown;
  EXPECT_EQ(door.readFile("0.MSG"), fromBea("Hello Annie\r\n\r\n"));
}

TEST_F(MessageComposer, ANameNobodyHasLeadsBackToTheFirstQuestion) {
  DoorHarness door(CallerOptions{.ansi = false});
  writePlayerFile(door, {kAnnie, kBea});
  door.keys("y" " " "Zoe\r" " " "Q");  // list, pause, a name, the notice, quit
  EXPECT_EQ(send(door), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  const std::string shown = shownText(door.sent());
  EXPECT_NE(shown.find("Zoe is an Invalid Name!"), std::string::npos);
  EXPECT_EQ(countIn(shown, "Do you want to view the list of players"), 2);
  EXPECT_EQ(countIn(shown, "Press any key to continue"), 2);  // after the list, and the notice
}

// Names with letters past ASCII are typed at the name question as at the handle question, from a
// UTF-8 terminal and a CP437 one alike, and found ignoring case by code page 437's pairs.
TEST_F(MessageComposer, AccentedNamesAreTypedAndFoundIgnoringCase) {
  const PlayerSpec muller{"M\x81ller", "Hans M\x81ller", 0, 500};
  const PlayerSpec jose{"Jos\x82", "Jos\x82 Ruiz", 0, 300};
  const struct {
    bool utf8;
    std::string muller, jose;  // "Müller" and "jOSÉ" as the terminal sends them
  } callers[] = {{true, "M\xC3\xBCller", "jOS\xC3\x89"}, {false, "M\x81ller", "jOS\x90"}};
  for (const auto& c : callers) {
    SCOPED_TRACE(c.utf8 ? "UTF-8" : "CP437");
    DoorHarness door(CallerOptions{.ansi = false, .utf8 = c.utf8});
    writePlayerFile(door, {muller, jose, kBea});
    door.keys("\r" + c.muller + "\rY" "Hi\r" + kCtrlZ);
    EXPECT_EQ(send(door), -1);
    door.keys("\r" + c.jose + "\rY" "Hola\r" + kCtrlZ);
    EXPECT_EQ(send(door), -1);
    const std::string shown = shownText(door.sent());
    const std::string asShown = c.utf8 ? "M\xC3\xBCller" : "M\x81ller";
    EXPECT_NE(shown.find("Do you mean " + asShown + " on Test BBS"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.utf8 ? "Do you mean Jos\xC3\xA9 on" : "Do you mean Jos\x82 on"), std::string::npos);
    EXPECT_EQ(countIn(shown, "Invalid Name"), 0);
    EXPECT_EQ(door.readFile("0.MSG"), fromBea("Hi\r\n\r\n"));
    EXPECT_EQ(door.readFile("1.MSG"), fromBea("Hola\r\n\r\n"));
  }
}

TEST_F(MessageComposer, AnsiCallerGetsTheWindowQuestionAndTheEditorBox) {
  DoorHarness door;
  writePlayerFile(door, {kAnnie, kBea});
  door.keys("N" "Annie\r" "Y");
  send(door);
  const std::string shown = shownText(door.sent());
  EXPECT_NE(shown.find("Make your choice"), std::string::npos);
  EXPECT_NE(shown.find("Enter the name of the person you want to send mail to:"), std::string::npos);
  EXPECT_EQ(door.row(7), "      To: Annie on Test BBS");
  EXPECT_EQ(door.ch(9, 4), 0xDA);    // the editor's box
  EXPECT_EQ(door.ch(23, 76), 0xD9);
}

TEST_F(MessageComposer, AnsiCallerWritesInTheFullScreenEditorAndSavesFromItsMenu) {
  DoorHarness door;
  writePlayerFile(door, {kAnnie, kBea});
  door.keys("N" "Annie\r" "Y" "Hello there\rsecond line" + kCtrlZ + "S");
  EXPECT_EQ(send(door), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  EXPECT_EQ(door.readFile("0.MSG"), fromBea(std::string(messages::messageBodyText())));
  EXPECT_NE(door.readFile("0.MSG").find("Hello there\r\nsecond line"), std::string::npos);
}

TEST_F(MessageComposer, AbortInTheEditorsMenuSendsNothing) {
  DoorHarness door;
  writePlayerFile(door, {kAnnie, kBea});
  door.keys("N" "Annie\r" "Y" "Never mind" + kCtrlZ + "A");
  EXPECT_EQ(send(door), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  EXPECT_FALSE(platform::fileExists(door.path("0.MSG")));
}

TEST_F(MessageComposer, APlayerOfAnotherBbsIsWrittenToTheOutboundFileForThatBbs) {
  league::ownNumber = 3;
  DoorHarness door(CallerOptions{.ansi = false});
  platform::makeDirectory(door.path("OUT"));
  writePlayerFile(door, {PlayerSpec{"Zed", "Zed Zedson", 7, 900}, PlayerSpec{"Bea", "Bea Jones", 3}});
  callerIs(PlayerSpec{"Bea", "Bea Jones", 3}, 1);
  door.keys("N" "zed\r" "Y" "Hi" + kCtrlZ);
  EXPECT_EQ(send(door), -1);
  EXPECT_NE(shownText(door.sent()).find("To: Zed on BBS 7 (Unknown)"), std::string::npos);
  EXPECT_EQ(door.readFile("OUT/ZAB_KS_M.7"), outboundMessageBytes("Zed", "Zed Zedson", fromBea("Hi", 3)));
  EXPECT_FALSE(platform::fileExists(door.path("0.MSG")));
}

TEST_F(MessageComposer, APlayerFromBeforeTheLeagueIsStillAPlayerHere) {
  league::ownNumber = 3;
  DoorHarness door(CallerOptions{.ansi = false});
  writePlayerFile(door, {kAnnie, PlayerSpec{"Bea", "Bea Jones", 3}});  // Annie's home BBS is 0
  callerIs(PlayerSpec{"Bea", "Bea Jones", 3}, 1);
  door.keys("N" "Annie\r" "Y" "Hi" + kCtrlZ);
  EXPECT_EQ(send(door), -1);
  EXPECT_EQ(door.readFile("0.MSG"), fromBea("Hi", 3));
  EXPECT_FALSE(platform::fileExists(door.path("OUT/ZAB_KS_M.0")));
}

// A message file that cannot be opened: the caller is told and asked whether to send again, the
// log names the addressee, the file and why, and nothing lands anywhere. (A full disk, through
// the door: tests/e2e/messages_e2e_test.cpp.)
TEST_F(MessageComposer, AMessageThatCannotBeStoredIsSaidSoAndLogged) {
  struct Case {
    const char* handle;
    const char* file;  // as the door names it
    const char* why;
  };
  const Case cases[] = {
      {"Annie", "0.MSG", "Input/output error"},                   // the open fails
      {"Zed", "OUT\\ZAB_KS_M.7", "No such file or directory"},  // no OUT folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const bool elsewhere = std::string(c.handle) == "Zed";
    league::ownNumber = elsewhere ? 3 : 0;
    DoorHarness door(CallerOptions{.ansi = false});
    writePlayerFile(door, {elsewhere ? PlayerSpec{"Zed", "Zed Zedson", 7} : kAnnie, kBea});
    platform::setOpenFaultHook([&](const std::string& path) {
      return path == door.path("0.MSG") ? platform::OpenStatus::Failed : platform::OpenStatus::Opened;
    });
    door.keys(std::string("N") + c.handle + "\r" "Y" "x" + kCtrlZ + "N");
    EXPECT_EQ(send(door), -1);
    platform::setOpenFaultHook({});
    EXPECT_TRUE(door.terminal().inputEmpty());
    EXPECT_NE(shownText(door.sent()).find(std::string("Your message to ") + c.handle +
                                          " could not be sent.\n\rPlease tell the sysop.  Try again (y/N)?"),
              std::string::npos)
        << shownText(door.sent());
    const std::string log = door.readFile("ZAB1.LOG");
    EXPECT_NE(log.find(std::string("Message to ") + c.handle + " not sent: " + c.file + ": " + c.why),
              std::string::npos)
        << log;
    EXPECT_FALSE(platform::fileExists(door.path("0.MSG")));
  }
}

TEST_F(MessageComposer, AbortAndAnEmptyTextSendNothing) {
  for (const std::string& text : {std::string("Hello\x03"), std::string("\x03")}) {
    DoorHarness door(CallerOptions{.ansi = false});
    writePlayerFile(door, {kAnnie, kBea});
    door.keys("N" "Annie\r" "Y" + text);
    EXPECT_EQ(send(door), -1);
    EXPECT_FALSE(platform::fileExists(door.path("0.MSG")));
  }
}

TEST_F(MessageComposer, AnAddresseeGoneBeforeDeliveryGetsNothingAndTheCallerIsTold) {
  struct Case {
    const char* name;
    std::vector<PlayerSpec> file;
  };
  const Case cases[] = {
      {"deleted", {PlayerSpec{"Deleted", "Ann Smith"}, kBea}},
      {"slot taken by a new player", {PlayerSpec{"Newbie", "New Person"}, kBea}},
      {"same handle, another person", {PlayerSpec{"Annie", "Somebody Else"}, kBea}},
      {"record gone from the file", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness door(CallerOptions{.ansi = false});
    writePlayerFile(door, c.file);
    // A reply: the addressee was found earlier, when the message was read.
    players::foundPlayer = PlayerListEntry{};
    players::foundPlayer.recordNo = 0;
    setRecordString(players::foundPlayer.handle, sizeof players::foundPlayer.handle, "Annie");
    setRecordString(players::foundPlayer.userName, sizeof players::foundPlayer.userName, "Ann Smith");
    door.keys("N" "Hello\r" + kCtrlZ + " ");
    EXPECT_EQ(send(door, messages::kReply), -1);
    EXPECT_NE(shownText(door.sent()).find("Annie is no longer in the tournament; your message was not sent."),
              std::string::npos);
    EXPECT_FALSE(platform::fileExists(door.path("0.MSG")));
    EXPECT_TRUE(door.terminal().inputEmpty());
  }
}

TEST_F(MessageComposer, AnAddresseeDeletedWhileTheCallerTypesGetsNothing) {
  DoorHarness door(CallerOptions{.ansi = false});
  writePlayerFile(door, {kAnnie, kBea});
  // The sysop's DELETE run on another node, just as the caller saves the text.
  door.terminal().setOnKey([&](char key) {
    if (key == '\x1a') writePlayerFile(door, {PlayerSpec{"Deleted", "Ann Smith"}, kBea});
  });
  door.keys("N" "Annie\r" "Y" "Hello" + kCtrlZ + " ");
  EXPECT_EQ(send(door), -1);
  EXPECT_NE(shownText(door.sent()).find("Annie is no longer in the tournament"), std::string::npos);
  EXPECT_NE(door.readFile("ZAB1.LOG").find("Message not sent: Annie is no longer in the tournament"), std::string::npos);
  EXPECT_FALSE(platform::fileExists(door.path("0.MSG")));
}

TEST_F(MessageComposer, ReplyFromTheReaderReachesTheSenderHere) {
  DoorHarness door(CallerOptions{.ansi = false});
  writePlayerFile(door, {kAnnie, kBea});
  door.writeFile("1.MSG", storedMessageBytes("ANNIE", "Ann Smith", 0, "Hi Bea\r\n"));
  // pause, reply Y, the quote question (asked, though the line editor starts empty), the text
  door.keys(" " "Y" "Y" "Thanks!\r" + kCtrlZ);
  EXPECT_EQ(door.run([] { messages::readMessages(); }), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  EXPECT_NE(shownText(door.sent()).find("Do you want to quote the original message (y/N)?"), std::string::npos);
  EXPECT_EQ(door.readFile("0.MSG"), fromBea("Thanks!\r\n\r\n"));
  EXPECT_FALSE(platform::fileExists(door.path("1.TMP")));
}

TEST_F(MessageComposer, AnsiReplyOpensTheEditorWithTheQuote) {
  DoorHarness door;
  writePlayerFile(door, {kAnnie, kBea});
  door.writeFile("1.MSG", storedMessageBytes("Annie", "Ann Smith", 0, "one\r\ntwo\r\n"));
  std::string editor;
  door.terminal().setOnKey([&](char key) {
    if (key == '\x1a') editor = door.screenText();
  });
  // pause, reply, quote, then save the quote as it stands
  door.keys(" " "Y" "Y" + kCtrlZ + "S");
  EXPECT_EQ(door.run([] { messages::readMessages(); }), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  EXPECT_NE(editor.find("\n   \xb3>one"), std::string::npos) << editor;
  EXPECT_NE(editor.find("\n   \xb3>two"), std::string::npos);
  EXPECT_NE(editor.find("\n   \xb3>" + std::string(70, ' ') + "\xb3\n"), std::string::npos);  // ">" alone
  EXPECT_EQ(door.readFile("0.MSG"), fromBea(">one\r\n>two\r\n>"));
}

TEST_F(MessageComposer, ReplyToASenderElsewhereGoesOutAddressedAsTheMessageCame) {
  league::ownNumber = 3;
  DoorHarness door(CallerOptions{.ansi = false});
  platform::makeDirectory(door.path("OUT"));
  callerIs(PlayerSpec{"Bea", "Bea Jones", 3}, 1);
  std::string message = storedMessageBytes("Far", "Far Away", 7, "hello from 7");
  message[10] = 'g';  // after the handle's NUL: goes back as it came
  door.writeFile("1.MSG", message);
  door.keys(" " "Y" "N" "back" + kCtrlZ);
  EXPECT_EQ(door.run([] { messages::readMessages(); }), -1);
  std::string addressee = message.substr(0, 72);
  EXPECT_EQ(door.readFile("OUT/ZAB_KS_M.7"), addressee + fromBea("back", 3));
}

TEST_F(MessageComposer, ReplyToASenderNoLongerHereIsRefusedAndTheMessageStillGoes) {
  league::ownNumber = 3;
  DoorHarness door(CallerOptions{.ansi = false});
  // "Annie" lives on BBS 7 only: a sender of this BBS of that name is not her.
  writePlayerFile(door, {PlayerSpec{"Annie", "Ann Smith", 7}, PlayerSpec{"Bea", "Bea Jones", 3}});
  callerIs(PlayerSpec{"Bea", "Bea Jones", 3}, 1);
  door.writeFile("1.MSG", storedMessageBytes("Annie", "Ann Smith", 3, "hi"));
  door.keys(" " "Y" " ");
  EXPECT_EQ(door.run([] { messages::readMessages(); }), -1);
  EXPECT_TRUE(door.terminal().inputEmpty());
  EXPECT_NE(shownText(door.sent()).find("The user was not found in the database, unable to respond."), std::string::npos);
  EXPECT_FALSE(platform::fileExists(door.path("1.TMP")));
  EXPECT_FALSE(platform::fileExists(door.path("1.MSG")));
}

TEST(MessageQuote, EveryLineLedByAnAngleAndCutAtTheBuffer) {
  EXPECT_EQ(messages::quoteBody("one\r\ntwo\r\n"), ">one\r\n>two\r\n>");
  EXPECT_EQ(messages::quoteBody("single"), ">single");
  EXPECT_EQ(messages::quoteBody(""), ">");
  EXPECT_EQ(messages::quoteBody(std::string("a\nb\0c", 5)), ">a\n>b");

  // 1875 lines of one character: 3750 bytes to quote, 5625 quoted; the quote keeps 3749 and its NUL.
  std::string full;
  for (int i = 0; i < 1875; ++i) full += "x\n";
  const std::string quoted = messages::quoteBody(full);
  EXPECT_EQ(quoted.size(), messages::kMessageBodySize - 1);
  EXPECT_EQ(quoted.substr(0, 6), ">x\n>x\n");
}
