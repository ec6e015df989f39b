// The score views played as a caller: scripted keys in, the caller's screen and the text sent out.
#include <gtest/gtest.h>

#include <cstdio>

#include "scores/listings.h"
#include "scores_fixture.h"
#include "screens/shown_text.h"

namespace {

using Listings = ScoresTest;

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A ranking row as the caller reads it.
std::string playerRow(int rank, const char* handle, unsigned long wealth, const char* bbs) {
  char line[128];
  std::snprintf(line, sizeof line, "  %3d   %-20s $%10lu   %-35.35s", rank, handle, wealth, bbs);
  return trimmed(line);
}

std::string bbsRow(int rank, const char* name, long count, unsigned long value) {
  char line[128];
  std::snprintf(line, sizeof line, "  %3d   %-35s %10ld        $%10lu", rank, name, count, value);
  return trimmed(line);
}

// The rows of the screen from row `from` on, up to the first empty row.
std::vector<std::string> rowsFrom(const DoorHarness& door, int from) {
  std::vector<std::string> out;
  for (int r = from; r <= 25 && !door.row(r).empty(); ++r) out.push_back(door.row(r));
  return out;
}

void manyPlayers(const DoorHarness& door, int count, std::int16_t bbs = 1) {
  std::vector<TestPlayer> list;
  for (int i = 0; i < count; ++i) list.push_back({"P" + std::to_string(i), bbs, static_cast<std::uint32_t>(1000 - i)});
  writePlayers(door, list);
}

const std::vector<TestPlayer> kFew = {
    {"Annie", 1, 300}, {"Bert", 2, 500}, {"Carla", 1, 300}, {"Dirk", 7, 100}, {"Deleted", 1, 900}, {"Eve", 0, 50}};

}  // namespace

TEST_F(Listings, EachScopeRanksItsOwnPlayers) {
  struct Case {
    std::int16_t scope;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {scores::kAllPlayers,
       {playerRow(1, "Bert", 500, "Two"), playerRow(2, "Carla", 300, "Test BBS"), playerRow(3, "Annie", 300, "Test BBS"),
        playerRow(4, "Dirk", 100, "BBS 7 (Unknown)"), playerRow(5, "Eve", 50, "BBS 0 (Unknown)")}},
      {scores::kTopFifteen,
       {playerRow(1, "Bert", 500, "Two"), playerRow(2, "Carla", 300, "Test BBS"), playerRow(3, "Annie", 300, "Test BBS"),
        playerRow(4, "Dirk", 100, "BBS 7 (Unknown)"), playerRow(5, "Eve", 50, "BBS 0 (Unknown)")}},
      {1, {playerRow(1, "Carla", 300, "Test BBS"), playerRow(2, "Annie", 300, "Test BBS")}},  // ranks of this listing
      {2, {playerRow(1, "Bert", 500, "Two")}},
      {9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    DoorHarness door;
    setLeague({{1, "One"}, {2, "Two"}}, 1);
    writePlayers(door, kFew);
    EXPECT_EQ(door.run([&] { scores::listPlayers(c.scope); }), -1);
    // ANSI caller, no screen files: a blank line, the column titles, the rule, the rows.
    EXPECT_EQ(door.row(2), "  Rank  Player's Handle        Wealth        BBS Name");
    EXPECT_EQ(door.row(3), std::string(79, '\xC4'));
    EXPECT_EQ(rowsFrom(door, 4), c.rows);
    EXPECT_EQ(countIn(shownText(door.sent()), "Press any key"), 0);
  }
}

TEST_F(Listings, PlainCallersGetTheTitlesAsTextAndADashedRule) {
  struct Case {
    std::int16_t scope;
    const char* title;
  };
  for (Case c : {Case{scores::kAllPlayers, "Listing of all Players in this Tournament."},
                 Case{scores::kTopFifteen, "Inter-BBS Top Player Scores Listing"},
                 Case{1, "Player Scores Listing for this BBS"}, Case{2, "Listing of all Players on Two."}}) {
    SCOPED_TRACE(c.title);
    DoorHarness door(CallerOptions{.ansi = false});
    setLeague({{1, "One"}, {2, "Two"}}, 1);
    door.run([&] { scores::listPlayers(c.scope); });
    const std::string text = shownText(door.sent());
    EXPECT_NE(text.find(c.title), std::string::npos);
    EXPECT_NE(text.find(std::string(79, '-') + "\n\r"), std::string::npos);
    EXPECT_EQ(text.find('\xC4'), std::string::npos);
  }
}

TEST_F(Listings, PagesOfFifteenRowsEachEndWithAPause) {
  struct Case {
    std::int16_t scope;
    int players;
    int pauses;
    std::vector<std::string> lastPage;  // rows after the headers on the screen left at the end
  };
  const std::vector<Case> cases = {
      {scores::kAllPlayers, 16, 1, {playerRow(16, "P15", 985, "Test BBS")}},
      {scores::kAllPlayers, 30, 2, {}},  // exactly two pages: the third holds only the headers
      {1, 15, 1, {}},
      {scores::kTopFifteen, 14, 0, {}},
      {scores::kTopFifteen, 20, 1, {}},  // one page only, and the screen is cleared on return
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scope) + "/" + std::to_string(c.players));
    DoorHarness door;
    setLeague({{1, "One"}}, 1);
    manyPlayers(door, c.players);
    door.keys(std::string(static_cast<std::size_t>(c.pauses), 'k'));
    EXPECT_EQ(door.run([&] { scores::listPlayers(c.scope); }), -1);
    EXPECT_EQ(countIn(shownText(door.sent()), "Press any key"), c.pauses);
    EXPECT_TRUE(door.terminal().inputEmpty());
    if (c.scope == scores::kTopFifteen && c.players > 14) {
      EXPECT_EQ(door.screenText(), std::string(25, '\n'));
      EXPECT_EQ(countIn(shownText(door.sent()), " 15   P14"), 1);
      EXPECT_EQ(countIn(shownText(door.sent()), " 16   "), 0);
    } else if (c.scope != scores::kTopFifteen) {
      EXPECT_EQ(rowsFrom(door, 4), c.lastPage);
      EXPECT_EQ(door.row(2).substr(0, 6), "  Rank");
    }
  }
}

TEST_F(Listings, BbsStandingsSummedAndAveragedPagedAfterFifteen) {
  DoorHarness door;
  std::vector<std::pair<std::int16_t, std::string>> table;
  for (int n = 1; n <= 16; ++n) table.push_back({static_cast<std::int16_t>(n), "Board " + std::to_string(n)});
  setLeague(table, 1);
  writePlayers(door, {{"a", 3, 3}, {"b", 3, 4}, {"c", 16, 2}});
  door.keys("k");
  door.run([] { scores::listBbsStandings(1); });
  const std::string text = shownText(door.sent());
  EXPECT_NE(text.find("Total Players   Average Wealth"), std::string::npos);
  EXPECT_NE(text.find(bbsRow(1, "Board 3", 2, 3)), std::string::npos);  // 7 / 2 truncated
  EXPECT_NE(text.find(bbsRow(2, "Board 16", 1, 2)), std::string::npos);
  // Equal averages: the later table entry first, so the own BBS (1, the kit's name) comes last.
  EXPECT_EQ(door.row(2), bbsRow(16, "Test BBS", 0, 0));
  EXPECT_EQ(countIn(text, "Press any key"), 1);

  DoorHarness summed;
  setLeague(table, 1);
  writePlayers(summed, {{"a", 3, 3}, {"b", 3, 4}});
  summed.keys("k");
  summed.run([] { scores::listBbsStandings(0); });
  EXPECT_NE(shownText(summed.sent()).find("Total Players   Total Wealth"), std::string::npos);
  EXPECT_NE(shownText(summed.sent()).find(bbsRow(1, "Board 3", 2, 7)), std::string::npos);
}

TEST_F(Listings, WithoutALeagueTheBbsViewsSaySo) {
  for (auto view : {+[] { scores::listBbsStandings(1); }, +[] { scores::listCompetingBbs(); }}) {
    DoorHarness door;
    writePlayers(door, kFew);
    EXPECT_EQ(door.run(view), -1);
    EXPECT_NE(shownText(door.sent()).find("This Tournament Game has NOT been setup for Inter-BBS"), std::string::npos);
  }
}

TEST_F(Listings, CompetingBbsTwoColumnsTwelveRowsAPage) {
  DoorHarness door;
  std::vector<std::pair<std::int16_t, std::string>> table;
  for (int n = 1; n <= 25; ++n) table.push_back({static_cast<std::int16_t>(100 + n), "BBS number " + std::to_string(n)});
  table[0].second = "A name that is longer than twenty-five";
  setLeague(table, 101);
  door.keys("k");
  EXPECT_EQ(door.run([] { scores::listCompetingBbs(); }), -1);
  EXPECT_EQ(countIn(shownText(door.sent()), "Press any key"), 1);
  char pair[128];
  std::snprintf(pair, sizeof pair, "   %3d) - %-25.25s  %3d) - %-25.25s\n\r", 1, "A name that is longer than", 2, "BBS number 2");
  EXPECT_NE(shownText(door.sent()).find(pair), std::string::npos);
  std::snprintf(pair, sizeof pair, "   %3d) - %-25.25s  %3d) - %-25.25s\n\r", 23, "BBS number 23", 24, "BBS number 24");
  EXPECT_NE(shownText(door.sent()).find(pair), std::string::npos);
  // The 25th, alone on the second page.
  EXPECT_EQ(door.row(2), "    25) - BBS number 25");
}

TEST_F(Listings, ScoresMenuChoices) {
  struct Case {
    const char* what;
    std::string keys;
    int pauses;
    const char* shown;  // a text the caller must have seen, or ""
    int menus;          // times the menu was drawn
  };
  const std::vector<Case> cases = {
      {"top fifteen of twenty: its own pause and the menu's", "3kkQ", 2, " 15   P14", 2},
      {"averages, then Enter leaves", "4k\r", 1, "Average Wealth", 2},
      {"choice 6, nothing entered", "6\rQ", 0, "Enter the BBS number you wish to see scores for: ", 2},
      {"choice 6, zero", "60\rQ", 0, "", 2},
      {"choice 6, past the table", "699\rQ", 0, "", 2},
      {"choice 6, the second entry is BBS 5: twenty rows", "62\rkkQ", 2, " 20   P19", 2},
      {"last tournament, no bulletins", "LkkQ", 2, "There is no record of the top players for the previous tournament.", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorHarness door;
    setLeague({{1, "One"}, {5, "Five"}}, 1);
    manyPlayers(door, 20, 5);
    door.keys(c.keys);
    EXPECT_EQ(door.run([] { scores::showScoresMenu(); }), -1);
    EXPECT_TRUE(door.terminal().inputEmpty());
    const std::string text = shownText(door.sent());
    EXPECT_EQ(countIn(text, "Press any key"), c.pauses);
    EXPECT_NE(text.find(c.shown), std::string::npos);
    EXPECT_EQ(countIn(text, "Which [Q]: "), c.menus);
  }
}

TEST_F(Listings, LastTournamentShowsTheBulletinFiles) {
  DoorHarness door(CallerOptions{.ansi = false});
  door.writeFile("LST15BBS.ASC", "Top BBS list\r\n");
  door.keys("LkkQ");
  door.run([] { scores::showScoresMenu(); });
  const std::string text = shownText(door.sent());
  EXPECT_NE(text.find("Top BBS list"), std::string::npos);
  EXPECT_EQ(text.find("no record of the top BBSs"), std::string::npos);
  EXPECT_NE(text.find("There is no record of the top players for the previous tournament."), std::string::npos);
}

TEST_F(Listings, NamesFromOtherBbssReachTheTerminalWithoutControlBytes) {
  DoorHarness door;
  setLeague({{1, "One"}, {2, "Bad\x1b[5m`red`Board"}}, 1);
  writePlayers(door, {{"Ev\x1b[2J\x07il", 2, 10}});
  door.run([] { scores::listPlayers(scores::kAllPlayers); });
  EXPECT_EQ(door.row(4), playerRow(1, "Ev?[2J?il", 10, "Bad?[5m'red'Board"));
  EXPECT_EQ(door.sent().find("Ev\x1b"), std::string::npos);
  EXPECT_EQ(door.sent().find("Bad\x1b"), std::string::npos);
  EXPECT_EQ(door.sent().find('\x07'), std::string::npos);
}
