// The top-15 bulletins and the web page, byte for byte against small player files.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "common/identity.h"
#include "doorkit/od.h"
#include "platform/paths.h"
#include "scores/bulletin_page.h"
#include "scores/bulletins.h"
#include "scores_fixture.h"
#include "screens/shown_text.h"

namespace {

using Bulletins = ScoresTest;

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return line;
}

const std::string kDashes(79, '-');
const std::string kTitle = identity::kProgramName;

std::string plainPlayersHead(const char* word) {
  return "\r\n\r\n     *** Top 15 Players of the " + std::string(word) + " " + kTitle + " Game ***\r\n\r\n" +
         printed("  %-5s %-20s %-10s %-35s\r\n", "Rank", "Player's Handle", "  Wealth", "     BBS Name") + kDashes + "\r\n";
}

std::string plainBbsHead(const char* word) {
  return "\r\n\r\n     *** Top 15 BBSs of the " + std::string(word) + " " + kTitle + " Game ***\r\n\r\n" +
         printed("  %-5s %-35s %-15s %-15s\r\n", "Rank", "BBS Name", "Total Players", "Average Wealth") + kDashes + "\r\n";
}

std::string plainPlayer(int rank, const char* handle, unsigned long wealth, const char* bbs) {
  return printed("  %3d   %-20s $%10lu   %-35.35s\r\n", rank, handle, wealth, bbs);
}

std::string plainBbs(int rank, const char* name, long count, long average) {
  return printed("  %3d   %-35s %10ld        $%10ld \r\n", rank, name, count, average);
}

std::string ansiPlayer(int rank, const char* handle, unsigned long wealth, const char* bbs) {
  return printed("  \033[0;1;37m%3d   \033[0;36m%-20s \033[0;1;34m$\033[0;36m%10lu   \033[0;34m%-35.35s\r\n", rank, handle,
                 wealth, bbs);
}

// What follows the banner in an .ANS file.
std::string afterBanner(const std::string& ansi) {
  const std::size_t end = ansi.find("\033[0m\r\n");
  return end == std::string::npos ? "" : ansi.substr(end + 6);
}

const std::vector<TestPlayer> kPlayers = {
    {"Annie", 1, 300}, {"Bert", 2, 500}, {"Carla", 1, 300}, {"Deleted", 1, 900}, {"Dirk", 3, 100}};

void league3() { setLeague({{1, "One"}, {2, "Two"}, {3, "Three"}}, 1); }

}  // namespace

TEST_F(Bulletins, CurrentSetExactly) {
  DoorHarness door;
  league3();
  writePlayers(door, kPlayers);
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });

  EXPECT_EQ(door.readFile("TOP15PLY.ASC"), plainPlayersHead("Current") + plainPlayer(1, "Bert", 500, "Two") +
                                               plainPlayer(2, "Carla", 300, "Test BBS") +
                                               plainPlayer(3, "Annie", 300, "Test BBS") + plainPlayer(4, "Dirk", 100, "Three"));
  // One row written out in full, as a reader of the file sees it.
  EXPECT_NE(door.readFile("TOP15PLY.ASC").find("    1   Bert                 $       500   Two" + std::string(32, ' ') + "\r\n"),
            std::string::npos);
  EXPECT_EQ(door.readFile("TOP15BBS.ASC"), plainBbsHead("Current") + plainBbs(1, "Two", 1, 500) +
                                               plainBbs(2, "Test BBS", 2, 300) + plainBbs(3, "Three", 1, 100));

  EXPECT_EQ(afterBanner(door.readFile("TOP15PLY.ANS")),
            "\r\n     *** Top 15 Players of the Current " + kTitle + " Game ***\r\n\r\n" +
                printed("\r\n  \033[0;1;37m%-5s %-20s %-10s %-35s\r\n", "Rank", "Player's Handle", "  Wealth", "     BBS Name") +
                "\033[0;36m" + std::string(79, '\xC4') + "\r\n" + ansiPlayer(1, "Bert", 500, "Two") +
                ansiPlayer(2, "Carla", 300, "Test BBS") + ansiPlayer(3, "Annie", 300, "Test BBS") +
                ansiPlayer(4, "Dirk", 100, "Three"));
  EXPECT_EQ(afterBanner(door.readFile("TOP15BBS.ANS")),
            "\r\n     *** Top 15 BBSs of the Current " + kTitle + " Game ***\r\n\r\n" +
                printed("\r\n  \033[0;1;37m%-5s %-35s %-15s %-15s\r\n", "Rank", "BBS Name", "Total Players", "Average Wealth") +
                "\033[0;36m" + std::string(79, '\xC4') + "\r\n" +
                printed("  \033[0;37m%3d   \033[0;36m%-35s %10ld        \033[0;34m$\033[0;36m%10ld \r\n", 1, "Two", 1L, 500L) +
                printed("  \033[0;37m%3d   \033[0;36m%-35s %10ld        \033[0;34m$\033[0;36m%10ld \r\n", 2, "Test BBS", 2L, 300L) +
                printed("  \033[0;37m%3d   \033[0;36m%-35s %10ld        \033[0;34m$\033[0;36m%10ld \r\n", 3, "Three", 1L, 100L));
  for (const char* last : {"LST15PLY.ASC", "LST15PLY.ANS", "LST15BBS.ASC", "LST15BBS.ANS"}) {
    EXPECT_FALSE(platform::fileExists(door.path(last))) << last;
  }
  EXPECT_TRUE(platform::fileExists(door.path("TOP15.HTM")));
}

TEST_F(Bulletins, EachSetLeavesTheOtherAlone) {
  DoorHarness door;
  league3();
  writePlayers(door, kPlayers);
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
  std::vector<std::string> current;
  for (const char* name : {"TOP15PLY.ASC", "TOP15PLY.ANS", "TOP15BBS.ASC", "TOP15BBS.ANS", "TOP15.HTM"}) current.push_back(door.readFile(name));

  writePlayers(door, {{"Zed", 2, 7}});
  door.run([] { scores::writeTop15Bulletins(scores::kLastSet); });
  EXPECT_EQ(door.readFile("LST15PLY.ASC"), plainPlayersHead("Last") + plainPlayer(1, "Zed", 7, "Two"));
  EXPECT_EQ(door.readFile("LST15BBS.ASC"),
            plainBbsHead("Last") + plainBbs(1, "Two", 1, 7) + plainBbs(2, "Three", 0, 0) + plainBbs(3, "Test BBS", 0, 0));
  EXPECT_NE(door.readFile("LST15PLY.ANS").find("Top 15 Players of the Last"), std::string::npos);
  int i = 0;
  for (const char* name : {"TOP15PLY.ASC", "TOP15PLY.ANS", "TOP15BBS.ASC", "TOP15BBS.ANS", "TOP15.HTM"}) {
    EXPECT_EQ(door.readFile(name), current[i++]) << name;
  }

  writePlayers(door, {{"Yan", 3, 9}});
  const std::string last = door.readFile("LST15PLY.ASC");
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
  EXPECT_EQ(door.readFile("LST15PLY.ASC"), last);
  EXPECT_EQ(door.readFile("TOP15PLY.ASC"), plainPlayersHead("Current") + plainPlayer(1, "Yan", 9, "Three"));
}

TEST_F(Bulletins, RowCountsAndWidths) {
  struct Case {
    const char* what;
    int players;
    int rows;
  };
  for (Case c : {Case{"no players", 0, 0}, Case{"twenty players", 20, 15}, Case{"fifteen", 15, 15}}) {
    SCOPED_TRACE(c.what);
    DoorHarness door;
    std::vector<TestPlayer> list;
    for (int i = 0; i < c.players; ++i) list.push_back({"P" + std::to_string(i), 0, static_cast<std::uint32_t>(i)});
    writePlayers(door, list);
    door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
    const std::string plain = door.readFile("TOP15PLY.ASC");
    EXPECT_EQ(countIn(plain, "\r\n") - 6, c.rows);
    if (c.rows) {
      EXPECT_NE(plain.find(plainPlayer(15, ("P" + std::to_string(c.players - 15)).c_str(), c.players - 15, "Test BBS")),
                std::string::npos);
    }
    // Without a league table the BBS files hold their headings only.
    EXPECT_EQ(door.readFile("TOP15BBS.ASC"), plainBbsHead("Current"));
  }

  // A long BBS name widens the BBS row and is cut in the player row; an average of 2^31 or more
  // is printed signed.
  DoorHarness door(CallerOptions{.systemName = "The Very Long Name Of This Bulletin Board System"});
  setLeague({{1, "One"}}, 1);
  writePlayers(door, {{"Rich", 1, 0x90000000u}});
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
  EXPECT_NE(door.readFile("TOP15BBS.ASC").find(plainBbs(1, "The Very Long Name Of This Bulletin Board System", 1,
                                                        static_cast<std::int32_t>(0x90000000u))),
            std::string::npos);
  EXPECT_NE(door.readFile("TOP15BBS.ASC").find("-1879048192 \r\n"), std::string::npos);
  EXPECT_NE(door.readFile("TOP15PLY.ASC").find("$2415919104   The Very Long Name Of This Bulletin\r\n"), std::string::npos);
}

TEST_F(Bulletins, BannerStaysInItsFrameAndTheFilesAreCrLfText) {
  DoorHarness door;
  league3();
  writePlayers(door, kPlayers);
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
  for (const char* name : {"TOP15PLY.ANS", "TOP15BBS.ANS"}) {
    SCOPED_TRACE(name);
    const std::string ansi = door.readFile(name);
    EXPECT_EQ(ansi.rfind("\033[40m\033[2J", 0), 0u);
    od::od_clr_scr();
    od::od_disp_emu(ansi.c_str(), true);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(door.ch(row, 3), row == 1 ? 0xD5 : row == 4 ? 0xD4 : 0xB3) << row;
    EXPECT_EQ(door.row(5), "\xC6" + std::string(77, '\xCD') + "\xB5");
    EXPECT_EQ(door.attr(2, 10) >> 4, 1) << "the title cells lie on blue";
    EXPECT_NE(door.row(7).find("*** Top 15"), std::string::npos);
  }
  for (const char* name : {"TOP15PLY.ANS", "TOP15BBS.ANS", "TOP15PLY.ASC", "TOP15BBS.ASC", "TOP15.HTM"}) {
    const std::string text = door.readFile(name);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << " at " << at;
    }
  }
  for (const char* name : {"TOP15PLY.ASC", "TOP15BBS.ASC"}) {
    const std::string text = door.readFile(name);
    EXPECT_EQ(text.find('\033'), std::string::npos) << name;
    for (unsigned char c : text) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << name;
  }
}

TEST_F(Bulletins, NamesCarryNoControlBytesIntoTheFiles) {
  DoorHarness door;
  setLeague({{1, "One"}, {2, "Bad\x1b[31mBoard"}}, 1);
  writePlayers(door, {{"Ev\x1b[2J\x07il", 2, 10}});
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
  const std::string players = door.readFile("TOP15PLY.ANS");
  EXPECT_NE(players.find("Ev?[2J?il"), std::string::npos);
  EXPECT_NE(players.find("Bad?[31mBoard"), std::string::npos);
  EXPECT_EQ(players.find("Ev\x1b"), std::string::npos);
  EXPECT_EQ(players.find('\x07'), std::string::npos);
  EXPECT_EQ(door.readFile("TOP15BBS.ANS").find("Bad\x1b"), std::string::npos);
  EXPECT_EQ(door.readFile("TOP15BBS.ASC").find('\x1b'), std::string::npos);
}

TEST_F(Bulletins, WebPageEscapesAndConvertsNames) {
  DoorHarness door;
  setLeague({{1, "One"}, {2, "R&D <Board>"}}, 1);
  writePlayers(door, {{"<script>\"x\"", 2, 10}, {"Caf\x82 '1'", 1, 5}, {"Ctl\x1b\x01", 1, 1}});
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
  const std::string page = door.readFile("TOP15.HTM");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
  EXPECT_NE(page.find("<td>&lt;script&gt;&quot;x&quot;</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>Caf\xC3\xA9 &#39;1&#39;</td>"), std::string::npos);  // CP437 0x82 is U+00E9
  EXPECT_NE(page.find("<td>Ctl?" "?</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>R&amp;D &lt;Board&gt;</td>"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href="), std::string::npos);
  EXPECT_EQ(countIn(page, "<table>"), 2);
  for (unsigned char c : page) EXPECT_TRUE(c == '\r' || c == '\n' || c >= 32) << int(c);

  // The last set has no page.
  DoorHarness last;
  writePlayers(last, {{"A", 0, 1}});
  last.run([] { scores::writeTop15Bulletins(scores::kLastSet); });
  EXPECT_FALSE(platform::fileExists(last.path("TOP15.HTM")));
}

TEST_F(Bulletins, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
  DoorHarness door;
  writePlayers(door, {{"A", 0, 1}});
  std::filesystem::create_directories(door.path("TOP15BBS.ASC/inside"));  // neither replaceable nor removable
  door.run([] { scores::writeTop15Bulletins(scores::kCurrentSet); });
  EXPECT_NE(shownText(door.sent()).find("Unable to write"), std::string::npos);
  EXPECT_NE(door.readFile("ZAB1.LOG").find("Unable to write"), std::string::npos);
  for (const char* name : {"TOP15PLY.ASC", "TOP15PLY.ANS", "TOP15BBS.ANS", "TOP15.HTM"}) {
    EXPECT_NE(door.readFile(name).size(), 0u) << name;
  }
  // No temporary file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(door.dir())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}
