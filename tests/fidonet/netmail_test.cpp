// The netmail module: addresses, the FTS-0001 header and body bytes against hand-made
// fixtures, message numbering, exclusive files, and the league result texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "fidonet/message_numbering.h"
#include "fidonet/netmail.h"
#include "screens/shown_text.h"
#include "support/door_harness.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kMarch5th2004At070809 = 1078470489;

std::string nulEnded(const char* text) { return std::string(text) + '\0'; }

TEST(FidoAddressParse, TriesTheThreeFormsInOrder) {
  struct Case {
    const char* text;
    std::uint16_t zone, net, node, point;
  };
  const Case cases[] = {
      {"1:2/3.4", 1, 2, 3, 4},     {"1:2/3", 1, 2, 3, 0},      {"2:250/100.0", 2, 250, 100, 0},
      {"5/6", 0, 5, 6, 0},         {"1:2/3.", 1, 2, 3, 0},     {"1:2", 0, 1, 0, 0},
      {"nonsense", 0, 0, 0, 0},    {"", 0, 0, 0, 0},           {" 1: 2/ 3", 1, 2, 3, 0},
      {"1:65536/3", 1, 0, 3, 0},   {"1:2/3.4 extra", 1, 2, 3, 4}, {"7", 0, 7, 0, 0},
  };
  for (const Case& c : cases) {
    const FidoAddress a = league::parseAddress(c.text);
    EXPECT_EQ(a.zone, c.zone) << c.text;
    EXPECT_EQ(a.net, c.net) << c.text;
    EXPECT_EQ(a.node, c.node) << c.text;
    EXPECT_EQ(a.point, c.point) << c.text;
  }
}

TEST(NetmailBody, KludgeLinesThenTextThenFlags) {
  struct Case {
    const char* name;
    const char* to;
    const char* from;
    std::string text;
    bool kfs;
    std::string expected;
  };
  const Case cases[] = {
      {"from a point", "1:5/6", "1:2/3.4", "", false, nulEnded("\001FMPT 4\r\001INTL 1:5/6 1:2/3\r")},
      {"to a point", "1:5/6.7", "1:2/3", "Hi", false, nulEnded("\001TOPT 7\r\001INTL 1:5/6 1:2/3\rHi")},
      {"no zone", "5/6", "1:2/3", "", false, nulEnded("\001INTL 0:5/6 1:2/3\r")},
      {"attachment", "1:5/6", "1:2/3", "", true, nulEnded("\001INTL 1:5/6 1:2/3\r\001FLAGS KFS")},
  };
  for (const Case& c : cases) {
    const std::string body =
        fidonet::buildNetmailBody(league::parseAddress(c.to), league::parseAddress(c.from), c.text, c.kfs);
    EXPECT_EQ(body, c.expected) << c.name;
  }
}

TEST(NetmailHeader, DateFieldAsTheStandardWritesIt) {
  std::tm t{};
  t.tm_mday = 5;
  t.tm_mon = 2;
  t.tm_year = 104;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(fidonet::netmailDateTime(t), "05 Mar 04  07:08:09");
  t.tm_year = 99;
  t.tm_mon = 11;
  EXPECT_EQ(fidonet::netmailDateTime(t), "05 Dec 99  07:08:09");
}

class Netmail : public testing::Test {
 protected:
  void SetUp() override {
    door.clock().epochSeconds = kMarch5th2004At070809;
    netmail = door.path("netmail/");
    fs::create_directories(netmail);
    info.address = "1:2/3.4";
    info.leagueName = "ZAB_KS League 001";
    info.netmailDir = netmail;
    info.fromName = "ZAB_KS League 001";
    info.toName = "ZAB_KS League 001";
    info.subject = "/door/OUTBOUND/KS071234.001";
    info.fileAttach = 1;
    info.killFileSent = 1;
    node.address = "1:5/6";
    node.number = 7;
    node.name = "Far BBS";
  }
  std::string file(const std::string& name) const { return door.readFile("netmail/" + name); }
  std::string shown() const { return shownText(door.sent()); }

  DoorHarness door;
  std::string netmail;
  LeagueInfo info;
  LeagueNode node;
};

// The 190 header bytes of the message above, put together by hand.
std::string expectedHeader(std::uint16_t attribute) {
  std::string h(190, '\0');
  auto text = [&](std::size_t at, const std::string& s) { h.replace(at, s.size(), s); };
  auto word = [&](std::size_t at, std::uint16_t v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>(v >> 8);
  };
  text(0, "ZAB_KS League 001");
  text(36, "ZAB_KS League 001");
  text(72, "/door/OUTBOUND/KS071234.001");
  text(144, "05 Mar 04  07:08:09");
  word(166, 6);   // destination node
  word(168, 3);   // origin node
  word(172, 2);   // origin net
  word(174, 5);   // destination net
  word(176, 1);   // destination zone
  word(178, 1);   // origin zone
  word(180, 0);   // destination point
  word(182, 4);   // origin point
  word(186, attribute);
  return h;
}

TEST_F(Netmail, WritesTheWholeMessageByteForByte) {
  ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
  const std::string body = nulEnded("\001FMPT 4\r\001INTL 1:5/6 1:2/3\r\001FLAGS KFS");
  EXPECT_EQ(file("2.msg"), expectedHeader(0x0001 | 0x0100 | 0x0010) + body);

  info.crash = info.hold = info.killSent = 1;
  info.fileAttach = info.killFileSent = 0;
  ASSERT_EQ(fidonet::sendNetmail(&info, &node, "Hello\r", 6), fidonet::kLeagueSuccess);
  const std::string text = file("3.msg");
  EXPECT_EQ(text.substr(0, 190), expectedHeader(0x0001 | 0x0002 | 0x0080 | 0x0100 | 0x0200));
  EXPECT_EQ(text.substr(190), nulEnded("\001FMPT 4\r\001INTL 1:5/6 1:2/3\rHello\r"));

  const std::string bytes = file("2.msg");
  const NetmailHeader decoded = fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  EXPECT_EQ(decoded.subject, info.subject);
  EXPECT_EQ(decoded.origPoint, 4);
  EXPECT_EQ(decoded.destZone, 1);
}

TEST_F(Netmail, LongNamesAreCutToLeaveTheirNul) {
  info.fromName = std::string(50, 'F');
  info.subject = std::string(100, 'S');
  ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
  const std::string bytes = file("2.msg");
  EXPECT_EQ(bytes.substr(0, 36), std::string(35, 'F') + '\0');
  EXPECT_EQ(bytes.substr(72, 72), std::string(71, 'S') + '\0');
}

TEST_F(Netmail, NumbersFollowTheHighestMessageInAnyCase) {
  EXPECT_EQ(fidonet::nextMessageNumber(netmail), 2);  // 1.msg is the tossers' high-water mark
  door.writeFile("netmail/1.msg", "");
  EXPECT_EQ(fidonet::nextMessageNumber(netmail), 2);
  for (const char* name : {"5.msg", "12.MSG", "readme.msg", "99.txt", "7x.msg"}) door.writeFile("netmail/" + std::string(name), "");
  EXPECT_EQ(fidonet::nextMessageNumber(netmail), 13);
  ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
  EXPECT_TRUE(fs::exists(netmail + "13.msg"));  // written in lower case
}

TEST_F(Netmail, ANumberTakenMeanwhileIsNeverOverwritten) {
  // Another run took 1.msg after this one counted: the exclusive creation refuses it and the
  // next number is used.
  door.writeFile("netmail/1.msg", "theirs");
  EXPECT_FALSE(fidonet::writeMessageFile(netmail, 1, NetmailHeader{}, std::string(1, '\0')));
  EXPECT_EQ(file("1.msg"), "theirs");
  EXPECT_TRUE(fidonet::writeMessageFile(netmail, 2, NetmailHeader{}, std::string(1, '\0')));
  EXPECT_EQ(file("2.msg").size(), 191u);
}

// A run that holds a numbering reads the directory for its first message only and counts on;
// each file is still created exclusively, so a number another program took meanwhile is passed
// over. Once the numbering is let go, the next message reads the directory again.
TEST_F(Netmail, ARunHoldingANumberingCountsOnFromItsFirstMessage) {
  door.writeFile("netmail/7.msg", "theirs");
  {
    const fidonet::MessageNumbering numbering;
    ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
    EXPECT_TRUE(fs::exists(netmail + "8.msg"));
    door.writeFile("netmail/50.msg", "theirs");  // not read again: the run counts on
    door.writeFile("netmail/9.msg", "theirs");   // taken meanwhile: passed over
    ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
    ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
    EXPECT_EQ(file("9.msg"), "theirs");
    EXPECT_TRUE(fs::exists(netmail + "10.msg"));
    EXPECT_TRUE(fs::exists(netmail + "11.msg"));
  }
  ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
  EXPECT_TRUE(fs::exists(netmail + "51.msg"));
  EXPECT_EQ(std::distance(fs::directory_iterator(netmail), fs::directory_iterator()), 7);
}

// Found by fuzzing: a message numbered with the largest number there is (left by another
// program) made the search for a free number run past it and wrap.
// The largest number is that of a long: 64 bits on Linux, 32 on Windows.
TEST_F(Netmail, AfterTheLargestNumberTheSendFailsAndWritesNothing) {
  constexpr long kLargest = std::numeric_limits<long>::max();
  const std::string theirs = std::to_string(kLargest - 1) + ".msg";
  door.writeFile("netmail/" + theirs, "theirs");
  ASSERT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kLeagueSuccess);
  EXPECT_TRUE(fs::exists(netmail + std::to_string(kLargest) + ".msg"));  // the last number still serves
  EXPECT_EQ(fidonet::nextMessageNumber(netmail), kLargest);
  EXPECT_EQ(fidonet::sendNetmail(&info, &node, "", 0), fidonet::kGeneralFailure);
  EXPECT_EQ(std::distance(fs::directory_iterator(netmail), fs::directory_iterator()), 2);
  EXPECT_EQ(file(theirs), "theirs");
}

TEST_F(Netmail, ChecksBeforeWritingAnything) {
  LeagueInfo missing = info;
  missing.netmailDir = door.path("nowhere");
  EXPECT_EQ(fidonet::sendNetmail(&missing, &node, "", 0), fidonet::kMissingNetmailDir);
  door.writeFile("plain", "");
  missing.netmailDir = door.path("plain");
  EXPECT_EQ(fidonet::checkLeagueInfo(&missing), fidonet::kMissingNetmailDir);
  missing.netmailDir = netmail.substr(0, netmail.size() - 1);  // without the trailing separator
  EXPECT_EQ(fidonet::checkLeagueInfo(&missing), fidonet::kLeagueSuccess);
  missing.leagueName.clear();
  EXPECT_EQ(fidonet::checkLeagueInfo(&missing), fidonet::kBadParameter);
  EXPECT_EQ(fidonet::checkLeagueInfo(nullptr), fidonet::kBadParameter);
  EXPECT_EQ(fidonet::sendNetmail(&info, nullptr, "", 0), fidonet::kBadParameter);
  EXPECT_EQ(fidonet::sendNetmail(&info, &node, nullptr, 0), fidonet::kBadParameter);
  EXPECT_TRUE(fs::is_empty(netmail));
}

TEST_F(Netmail, SendsToEveryMemberButTheExcludedOneAndStopsAtTheFirstFailure) {
  info.nodes = {{"1:1/1", 1, "One", true, "", ""}, {"1:1/2", 2, "Two", true, "", ""}, {"1:1/3", 3, "Three", false, "", ""}};
  ASSERT_EQ(fidonet::sendToAllNodes(&info, "Text", 4, 2), fidonet::kLeagueSuccess);
  EXPECT_TRUE(fs::exists(netmail + "2.msg"));
  EXPECT_TRUE(fs::exists(netmail + "3.msg"));
  EXPECT_FALSE(fs::exists(netmail + "4.msg"));
  const std::string second = file("3.msg");
  EXPECT_EQ(second.substr(190), nulEnded("\001FMPT 4\r\001INTL 1:1/3 1:2/3\rText\001FLAGS KFS"));
  EXPECT_EQ(fidonet::sendToAllNodes(nullptr, "Text", 4, 0), fidonet::kBadParameter);
}

TEST_F(Netmail, ResultTextsOnScreenAndInTheLog) {
  const std::pair<int, const char*> cases[] = {
      {0, "Finished"},
      {2, "IBBS ERROR: General Failure"},
      {3, "IBBS ERROR: Bad Parameter"},
      {4, "IBBS ERROR: Not enough memory"},
      {5, "IBBS ERROR: Missing NetMail Directory"},
      {6, "IBBS ERROR: File Open Error"},
      {7, "IBBS ERROR: Missing BSO Outbound Directory"},
      {8, "IBBS ERROR: Packet path longer than the 71 characters a netmail subject holds"},
  };
  for (const auto& [code, text] : cases) {
    const std::size_t before = door.sent().size();
    fidonet::showLeagueResult(code);
    EXPECT_NE(shownText(door.sent().substr(before)).find(text), std::string::npos) << code;
    if (code != 0) {
      EXPECT_NE(door.readFile("ZAB1.LOG").find(text), std::string::npos) << code;
    }
  }
  EXPECT_EQ(door.readFile("ZAB1.LOG").find("Finished"), std::string::npos);
  const std::size_t before = door.sent().size();
  fidonet::showLeagueResult(1);
  fidonet::showLeagueResult(9);
  EXPECT_EQ(door.sent().size(), before);
}

}  // namespace
