// Messages through the built program, as callers meet them over the BBS's socket: one caller
// writes to another, who reads it on the next call and replies with the line editor, and the
// first caller finds the reply; and a message for a player of another league BBS lands in the
// outbound file for that BBS; and a message on a full disk, which the caller is told of and may
// send again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "players/player_record.h"

namespace {

struct Caller {
  std::string handle;
  std::string userName;
  std::int16_t homeBbs = 0;
};

void writePlayers(const DoorDir& dir, const std::vector<Caller>& callers) {
  std::string bytes;
  for (std::size_t i = 0; i < callers.size(); ++i) {
    PlayerRecord r = emptyPlayerRecord();
    setRecordString(r.handle, sizeof r.handle, callers[i].handle.c_str());
    setRecordString(r.userName, sizeof r.userName, callers[i].userName.c_str());
    r.homeBbs = callers[i].homeBbs;
    r.recordNo = static_cast<std::int16_t>(i);
    std::uint8_t record[kPlayerRecordSize];
    encodePlayerRecord(r, record);
    bytes.append(reinterpret_cast<char*>(record), kPlayerRecordSize);
  }
  dir.write("PLAYER.DAT", bytes);
}

// A call; DOOR32.SYS says whether the caller's terminal has ANSI (emulation 1) or not (0).
std::unique_ptr<DoorProcess> call(const DoorDir& dir, const std::string& userName, bool ansi) {
  dir.write("door32.sys", "2\n" + std::to_string(kChildSocketFd) + "\n38400\nSome BBS 1.0\n1\n" + userName + "\n" +
                              userName + "\n100\n60\n" + (ansi ? "1" : "0") + "\n1\n");
  return std::make_unique<DoorProcess>(DoorProcess::Channel::Socket, dir.path,
                                       std::vector<std::string>{"-D", dir.path, "-N", "1"});
}

std::unique_ptr<DoorProcess> plainCall(const DoorDir& dir, const std::string& userName) {
  return call(dir, userName, false);
}

bool step(DoorProcess& door, const std::string& keys, const std::string& expected) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected);
}

void hangUp(DoorProcess& door) {
  door.hangUp();
  door.wait();
}

// Sends "S", picks the player by the name typed and types the lines with the line editor.
void writeTo(DoorProcess& door, const std::string& name, const std::string& offered, const std::string& text) {
  ASSERT_TRUE(step(door, "S", "or q)uit")) << door.output();
  ASSERT_TRUE(step(door, "N", "send mail to:"));
  ASSERT_TRUE(step(door, name + "\r", "Do you mean " + offered));
  ASSERT_TRUE(step(door, "Y", " 1: "));
  ASSERT_TRUE(step(door, text + "\x1a", "Which: ")) << door.output();
}

}  // namespace

TEST(MessagesE2e, ACallerWritesTheOtherRepliesOnTheNextCallAndTheFirstReadsTheReply) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\n");
  writePlayers(dir, {{"Alice", "Alice Adams"}, {"Bob", "Bob Brown"}});

  {
    auto alice = plainCall(dir, "Alice Adams");
    ASSERT_TRUE(alice->waitFor("Which: ")) << alice->output();
    writeTo(*alice, "bob", "Bob on Test BBS", "Hello Bob,\rsee you at the tables.\r");
    hangUp(*alice);
  }
  ASSERT_TRUE(dir.exists("1.MSG"));

  {
    auto bob = plainCall(dir, "Bob Brown");
    ASSERT_TRUE(bob->waitFor("see you at the tables.")) << bob->output();
    EXPECT_NE(bob->output().find("From: Alice on Test BBS"), std::string::npos);
    ASSERT_TRUE(step(*bob, " ", "Do you want to reply to this message (y/N) ?"));
    ASSERT_TRUE(step(*bob, "Y", "Do you want to quote the original message (y/N)?"));
    ASSERT_TRUE(step(*bob, "Y", "To: Alice on Test BBS"));
    ASSERT_TRUE(bob->waitFor(" 1: "));
    ASSERT_TRUE(step(*bob, "Thanks Alice!\r\x1a", "Which: ")) << bob->output();
    hangUp(*bob);
  }
  EXPECT_FALSE(dir.exists("1.MSG"));
  EXPECT_FALSE(dir.exists("1.TMP"));

  auto alice = plainCall(dir, "Alice Adams");
  ASSERT_TRUE(alice->waitFor("Thanks Alice!")) << alice->output();
  EXPECT_NE(alice->output().find("From: Bob on Test BBS"), std::string::npos);
  // The line editor starts empty whatever the quote answer: the reply holds only what was typed.
  EXPECT_EQ(alice->output().find(">Hello Bob"), std::string::npos);
  ASSERT_TRUE(step(*alice, " ", "(y/N) ?"));
  ASSERT_TRUE(step(*alice, "N", "Which: "));
  hangUp(*alice);
  EXPECT_FALSE(dir.exists("0.MSG"));
  EXPECT_FALSE(dir.exists("0.TMP"));
}

TEST(MessagesE2e, AMessageForAPlayerOfBbsTwoGoesToItsOutboundFile) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\nLeague 001\nThisBBSAddress 1:100/1\n");
  dir.write("INTERBBS.CFG",
            "LinkWith 1:100/1\r\nLinkName Test BBS\r\nLinkNumber 1\r\nLinkHost 2\r\n"
            "LinkWith 1:100/2\r\nLinkName Second Board\r\nLinkNumber 2\r\n");
  writePlayers(dir, {{"Alice", "Alice Adams", 1}, {"Carl", "Carl Cole", 2}});

  auto alice = plainCall(dir, "Alice Adams");
  ASSERT_TRUE(alice->waitFor("Which: ")) << alice->output();
  writeTo(*alice, "car", "Carl on Second Board", "Greetings to BBS 2");
  hangUp(*alice);

  std::string expected(72, '\0');
  expected.replace(0, 4, "Carl");
  expected.replace(21, 9, "Carl Cole");
  std::string header(76, '\0');
  header.replace(0, 5, "Alice");
  header.replace(21, 11, "Alice Adams");
  header[72] = 1;
  header[74] = 18;
  EXPECT_EQ(dir.read("OUT/ZAB_KS_M.2"), expected + header + "Greetings to BBS 2");
  EXPECT_FALSE(dir.exists("1.MSG"));
}

TEST(MessagesE2e, AnAnsiCallerWritesInTheFullScreenEditor) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\n");
  writePlayers(dir, {{"Alice", "Alice Adams"}, {"Bob", "Bob Brown"}});
  {
    auto alice = call(dir, "Alice Adams", true);
    ASSERT_TRUE(alice->waitFor("Which: ")) << alice->output();
    ASSERT_TRUE(step(*alice, "S", "or q)uit"));
    ASSERT_TRUE(step(*alice, "N", "send mail to:"));
    ASSERT_TRUE(step(*alice, "Bob\r", "Do you mean Bob"));
    ASSERT_TRUE(step(*alice, "Y", "To: Bob on Test BBS"));
    ASSERT_TRUE(step(*alice, "Hello from the `bright green`editor``\rsecond line", "second line"));
    ASSERT_TRUE(step(*alice, "\x1a", "Save Message"));
    ASSERT_TRUE(step(*alice, "s", "Which: ")) << alice->output();
    hangUp(*alice);
  }
  auto bob = plainCall(dir, "Bob Brown");
  ASSERT_TRUE(bob->waitFor("second line")) << bob->output();
  EXPECT_NE(bob->output().find("Hello from the editor\r\n"), std::string::npos) << bob->output();
  ASSERT_TRUE(step(*bob, " ", "(y/N) ?"));
  ASSERT_TRUE(step(*bob, "N", "Which: "));
  hangUp(*bob);
  EXPECT_FALSE(dir.exists("1.MSG"));
}

// Bob's message file is on a full disk (the null device that takes no byte): the caller, ANSI or
// plain text, gets a notice that waits for an answer and is not wiped by the menu; the text is
// kept, so once there is room again a second try stores it.
TEST(MessagesE2e, AMessageOnAFullDiskIsSaidSoAndCanBeSentAgain) {
  for (const bool ansi : {true, false}) {
    SCOPED_TRACE(ansi ? "ANSI" : "plain text");
    DoorDir dir;
    dir.write("ZAB_KS.CFG", "SystemName Test BBS\n");
    writePlayers(dir, {{"Alice", "Alice Adams"}, {"Bob", "Bob Brown"}});
    std::filesystem::create_symlink("/dev/full", dir.path + "1.MSG");
    auto alice = call(dir, "Alice Adams", ansi);
    ASSERT_TRUE(alice->waitFor("Which: ")) << alice->output();
    ASSERT_TRUE(step(*alice, "S", "or q)uit"));
    ASSERT_TRUE(step(*alice, "N", "send mail to:"));
    ASSERT_TRUE(step(*alice, "Bob\r", "Do you mean Bob"));
    ASSERT_TRUE(step(*alice, "Y", "To: Bob on Test BBS"));
    if (ansi) {
      ASSERT_TRUE(step(*alice, "Hello Bob" "\x1a", "Save Message"));
      alice->mark();
      alice->send("s");
    } else {
      ASSERT_TRUE(step(*alice, "Hello Bob\r", " 2: "));
      alice->mark();
      alice->send("\x1a");
    }
    const std::string notice = "Your message to Bob could not be sent.";
    ASSERT_TRUE(alice->waitFor("Try again (y/N)?")) << alice->output();
    // The notice waits for the caller: no menu comes over it.
    EXPECT_FALSE(alice->waitFor("Which: ", std::chrono::milliseconds(500)));
    EXPECT_NE(alice->screen().find(notice), std::string::npos) << alice->screen();
    EXPECT_NE(alice->screen().find("Try again (y/N)?"), std::string::npos) << alice->screen();
    EXPECT_NE(dir.read("ZAB1.LOG").find("Message to Bob not sent: 1.MSG: No space left on device"), std::string::npos)
        << dir.read("ZAB1.LOG");

    // The disk has room again.
    std::filesystem::remove(dir.path + "1.MSG");
    ASSERT_TRUE(step(*alice, "Y", "Which: ")) << alice->output();
    hangUp(*alice);
    EXPECT_NE(dir.read("1.MSG").find("Hello Bob"), std::string::npos);
  }
}
