// The routing bulletins BBSTIMES.ASC and BBSTIMES.ANS, byte for byte: the title, the header,
// the rule, and one row per league BBS in table order ("Created Report" for this BBS, the
// routing time of a BBS whose packet arrived, "No data available" for the others).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "league/league_door.h"
#include "league/routing_record.h"
#include "maintenance/routing_report.h"

namespace fs = std::filesystem;

namespace {

// The numbers 1, 2 and 120 leave a gap, so a row's place in the bulletin differs from its record's
// place in ROUTEINF.DAT: BBS 120 is the third row but uses record 120. "Hub BBS" appears in no
// expected row, because this BBS is listed under the door's own system name.
const char* kThreeBbs =
    "LinkWith 1:1/1\r\nLinkName Hub BBS\r\nLinkNumber 1\r\nLinkHost 2 120\r\n"
    "LinkWith 1:1/2\r\nLinkName Second Board\r\nLinkNumber 2\r\n"
    "LinkWith 1:1/120\r\nLinkName Far Away BBS\r\nLinkNumber 120\r\n";

// Builds one encoded record. The struct starts zeroed, so fields not set here encode to known
// bytes, and snprintf cuts an overlong text while keeping its terminator.
std::string record(int origin, std::int32_t seconds, const char* date, const char* time) {
  RoutingRecord r{};
  std::snprintf(r.createdDate, sizeof r.createdDate, "%s", date);
  std::snprintf(r.createdTime, sizeof r.createdTime, "%s", time);
  std::snprintf(r.version, sizeof r.version, "1.20");
  r.routingSeconds = seconds;
  r.origin = static_cast<std::int16_t>(origin);
  std::uint8_t bytes[kRoutingRecordSize];
  league::encodeRoutingRecord(r, bytes);
  // The explicit length keeps the zero bytes inside the record, which would otherwise end the
  // string early.
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// An empty table with the records given at their places.
std::string table(const std::vector<std::pair<int, std::string>>& records) {
  // The filler is the character '0' (0x30), not a zero byte. Read as a 16-bit origin it gives
  // 0x3030, or 12336, which matches no BBS in the list.
  std::string bytes(kRoutingRecordSize * kRoutingTableRecords, '0');
  // Overwrites exactly one slot, so the table's length stays the same. The place must be below
  // kRoutingTableRecords and the record exactly kRoutingRecordSize bytes long, or later slots
  // would shift.
  for (const auto& [at, r] : records) bytes.replace(static_cast<std::size_t>(at) * kRoutingRecordSize, r.size(), r);
  return bytes;
}

const std::string kAscHead =
    "\r\n\r\n                *** Routing Times for Kestrova v1.30 ***\r\n\r\n"
    " " + std::string(" #  BBS Name                  Route Time (Packet Date)     Version") + "\r\n" +
    std::string(79, '-') + "\r\n";

// Each test gets a fresh door for BBS 1. Within one test route() may run several times on the same
// files, each run replacing the bulletins of the one before.
class RoutingReport : public testing::Test {
 protected:
  RoutingReport() : league("1:1/1", kThreeBbs) {}
  void route() {
    league.door.run([] { maintenance::writeRoutingBulletins(); });
  }
  LeagueDoor league;
};

TEST_F(RoutingReport, NothingReceivedYet) {
  route();
  EXPECT_EQ(league.door.readFile("BBSTIMES.ASC"),
            kAscHead +
                "  1  Test BBS                  Created Report               1.20\r\n"
                "  2  Second Board              No data available\r\n"
                "120  Far Away BBS              No data available\r\n");
  // The table is made with its 257 empty records.
  EXPECT_EQ(league.door.readFile("ROUTEINF.DAT"), table({}));
  EXPECT_NE(league.shown().find("All finished creating score files"), std::string::npos);
}

TEST_F(RoutingReport, RowsOfTheBbssWhosePacketsArrived) {
  struct Case {
    const char* name;
    std::int32_t seconds;
    const char* row;
  };
  // Seconds are dropped, not rounded: 7559 s is 2 hours with 359 s left, which is 5 minutes and 59
  // s, shown as 02:05. Zero seconds still counts as a received packet, and hours take at least two
  // digits but grow when needed, as 360060 s gives 100:01.
  const Case cases[] = {
      {"2 hours 5 minutes", 2 * 3600 + 5 * 60 + 59, "  2  Second Board              02:05 (01/02/99 10:11:12)    1.20"},
      {"no time at all", 0, "  2  Second Board              00:00 (01/02/99 10:11:12)    1.20"},
      {"a hundred hours", 100 * 3600 + 60, "  2  Second Board              100:01 (01/02/99 10:11:12)    1.20"},
  };
  // The whole table is written anew for each case, so no earlier time is left in record 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Record 120 belongs to another BBS: no data for 120.
    league.door.writeFile("ROUTEINF.DAT", table({{2, record(2, c.seconds, "01/02/99", "10:11:12")},
                                                 {120, record(7, 60, "01/02/99", "10:11:12")}}));
    route();
    EXPECT_EQ(league.door.readFile("BBSTIMES.ASC"),
              kAscHead + "  1  Test BBS                  Created Report               1.20\r\n" + c.row + "\r\n" +
                  "120  Far Away BBS              No data available\r\n");
  }
  // Read after the loop, so this is the bulletin of the last case, with 100:01.
  const std::string ansi = league.door.readFile("BBSTIMES.ANS");
  // Both sides are cut to 70 bytes, which ends inside the title; the colour change after it is not
  // compared here.
  EXPECT_EQ(ansi.substr(0, 70),
            std::string("\r\n\r\n                \033[0;1;37m*** \033[0;1;36mRouting Times for Kestrova v1.30 \033[0;1;37m***")
                .substr(0, 70));
  // Where the plain bulletin draws its rule with 79 hyphens, this one uses byte C4, the horizontal
  // line of code page 437.
  EXPECT_NE(ansi.find("\r\n \033[0;1;37m #  BBS Name                  Route Time (Packet Date)     Version\r\n\033[0;36m" +
                      std::string(79, '\xC4') + "\r\n"),
            std::string::npos);
  EXPECT_NE(ansi.find("\033[1;37m  2  \033[0;36mSecond Board              \033[0;1;35m100:01 \033[0;1;37m(01/02/99 "
                      "10:11:12)   \033[0;1;36m 1.20\r\n"),
            std::string::npos);
  EXPECT_NE(ansi.find("\033[1;37m  1  \033[0;36mTest BBS                  \033[0;37mCreated Report              "
                      "\033[0;1;36m 1.20\r\n"),
            std::string::npos);
  EXPECT_NE(ansi.find("\033[1;37m120  \033[0;36mFar Away BBS              \033[0;37mNo data available\r\n"),
            std::string::npos);
}

TEST_F(RoutingReport, LongNamesAreCutAndForeignBytesKeptOutOfTheBulletin) {
  // The name is cut to 24 characters, "The Extraordinarily Long", and two blanks follow, so the
  // next column stays in place.
  od::od_control.systemName = "The Extraordinarily Long BBS Name";
  // A record whose texts fill their fields and carry an escape byte.
  std::string r = record(2, 60, "01/02/99", "10:11:12");
  // Nine bytes cover the date's eight characters and its terminator. The row must show just eight,
  // "?[2J9/99": the escape byte becomes a question mark, and the X in the terminator's place is
  // left out instead of the text running on into the time.
  r.replace(0, 9, "\033[2J9/99X", 9);
  league.door.writeFile("ROUTEINF.DAT", table({{2, r}}));
  route();
  const std::string asc = league.door.readFile("BBSTIMES.ASC");
  EXPECT_NE(asc.find("  1  The Extraordinarily Long  Created Report"), std::string::npos) << asc;
  EXPECT_NE(asc.find("00:01 (?[2J9/99 10:11:12)"), std::string::npos) << asc;
  // Searches for the clear-screen code itself, since the coloured bulletin is full of escape bytes
  // of its own.
  EXPECT_EQ(league.door.readFile("BBSTIMES.ANS").find("\033[2J"), std::string::npos);
}

TEST_F(RoutingReport, ATableThatCannotBeOpenedWritesNoBulletins) {
  // A directory under the table's name exists but cannot be opened as a file, which forces the
  // error path.
  fs::create_directory(league.door.path("ROUTEINF.DAT"));
  // An older bulletin shows that the failure is noticed before any output is opened: its text must
  // survive, and no coloured bulletin may appear.
  league.door.writeFile("BBSTIMES.ASC", "old");
  route();
  EXPECT_TRUE(league.logged("ERROR Opening: ROUTEINF.DAT file"));
  EXPECT_NE(league.shown().find("ERROR OPENING " + league.door.path("ROUTEINF.DAT")), std::string::npos);
  EXPECT_EQ(league.door.readFile("BBSTIMES.ASC"), "old");
  EXPECT_FALSE(fs::exists(league.door.path("BBSTIMES.ANS")));
}

}  // namespace
