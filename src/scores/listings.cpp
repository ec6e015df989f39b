// The score views as callers see them.
//
// A listing shows the player list exactly as one load found it: the rows come from the list's
// entries (handle, wealth, home BBS), so a listing of the whole league reads PLAYER.DAT once
// rather than once more for every row. Names come from other BBSs and pass through
// displayable() before they reach the caller's terminal.
#include "scores/listings.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "common/league_config.h"
#include "doorkit/od.h"
#include "players/player_file.h"
#include "scores/standings.h"
#include "screens/displayable.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace scores {
namespace {

using screens::displayable;

constexpr const char* kNoLeague = "\n\r`bright cyan`This Tournament Game has NOT been setup for Inter-BBS\n\r";

bool ansi() { return od::od_control.ansi; }

// The rule under the column titles: a line-drawing rule where the terminal can show one.
std::string rule() { return std::string(79, (od::od_control.ansi || od::od_control.avatar) ? '\xC4' : '-'); }

void printRule() { od::_od_printf("`dark cyan`%s\n\r", rule().c_str()); }

void playerPageHeader(std::int16_t scope) {
  if (scope == kAllPlayers) {
    screens::showScreen("ZAB_4");
    if (ansi()) od::_od_printf("\n\r");
    else od::_od_printf("\n\r`bright white`Listing of all Players in this Tournament.\n\r");
  } else if (scope == kTopFifteen) {
    screens::showScreen("ZAB_12");
    if (ansi()) od::_od_printf("\n\r");
    else od::_od_printf("\n\r\n\r`Bright white`Inter-BBS Top Player Scores Listing\n\r");
  } else if (scope == league::ownNumber) {
    screens::showScreen("ZAB_10");
    if (ansi()) od::_od_printf("\n\r");
    else od::_od_printf("\n\r\n\r`Bright white`Player Scores Listing for this BBS\n\r");
  } else {
    screens::showScreen("ZAB_10");
    if (ansi()) od::_od_printf("\n\r");
    else od::_od_printf("`bright white`Listing of all Players on `bright cyan`%s.\n\r", displayable(league::leagueBbsName(scope)).c_str());
  }
  od::_od_printf("  `bright white`%-5s %-20s %-10s %-35s\n\r", "Rank", "Player's Handle", "  Wealth", "     BBS Name");
  printRule();
}

void standingsPageHeader() {
  screens::showScreen("ZAB_13");
  if (ansi()) od::_od_printf("\n\r");
  else od::_od_printf("\n\r\n\r`Bright white`Participating BBSs Listing\n\r");
}

void competingPageHeader() {
  od::od_clr_scr();
  screens::showScreen("ZAB_3");
  if (ansi()) od::_od_printf("\n\r");
}

// Choice 6: a number from the directory of competing BBSs, counted from 1 in table order.
void scoresOfOneBbs() {
  listCompetingBbs();
  if (league::ownNumber == 0) {
    screens::pressAnyKey();
    return;
  }
  od::_od_printf("`cyan`Enter the BBS number you wish to see scores for: `bright cyan`");
  char answer[6] = "";
  od::od_input_str(answer, 5, '0', '9');
  const long n = std::strtol(answer, nullptr, 10);
  const auto& nodes = league::leagueInfo.nodes;
  // 0, nothing, or a number the directory does not show: straight back to the menu.
  if (n < 1 || n > static_cast<long>(nodes.size())) return;
  listPlayers(nodes[static_cast<std::size_t>(n - 1)].number);
  screens::pressAnyKey();
}

void lastTournamentBulletin(const char* screen, const char* missing) {
  od::od_clr_scr();
  if (!screens::showScreen(screen)) od::_od_printf("%s", missing);
  if (ansi()) od::_od_printf("\n\r");
  screens::pressAnyKey();
}

}  // namespace

void listPlayers(std::int16_t scope) {
  std::vector<PlayerListEntry> topRows;
  if (scope == kTopFifteen) {
    players::loadPlayerList(kOrderFileReversed);
    topRows = richestPlayers(kRowsPerPage);
  } else {
    players::loadPlayerList(players::kOrderWealth);
  }
  const std::vector<PlayerListEntry>& rows = scope == kTopFifteen ? topRows : players::playerList;

  int printed = 0;
  od::od_clr_scr();
  playerPageHeader(scope);
  for (const PlayerListEntry& player : rows) {
    if (scope != kAllPlayers && scope != kTopFifteen && player.homeBbs != scope) continue;
    od::_od_printf("  `bright white`%3d   `cyan`%-20s `bright blue`$`cyan`%10lu   `bright blue`%-35.35s\n\r", printed + 1,
                   displayable(player.handle, sizeof player.handle).c_str(), static_cast<unsigned long>(player.wealth),
                   displayable(league::leagueBbsName(player.homeBbs)).c_str());
    ++printed;
    // The pause comes after every full page, even when no row follows it.
    if (printed % kRowsPerPage == 0) {
      screens::pressAnyKey();
      od::od_clr_scr();
      if (scope == kTopFifteen) return;
      playerPageHeader(scope);
    }
  }
}

void listBbsStandings(int averaged) {
  players::loadPlayerList(kOrderFileReversed);  // the totals take the players in any order
  buildBbsTotals(averaged);
  od::od_clr_scr();
  standingsPageHeader();
  od::_od_printf("  `bright white`%-5s %-35s %-15s %-15s\n\r", "Rank", "BBS Name", "Total Players",
                 averaged ? "Average Wealth" : "Total Wealth");
  printRule();
  if (league::ownNumber == 0) {
    od::_od_printf(kNoLeague);
    return;
  }
  int printed = 0;
  for (const BbsTotal& row : bbsTotals) {
    od::_od_printf("  `bright white`%3d   `cyan`%-35s %10ld        `bright blue`$`cyan`%10lu\n\r", printed + 1,
                   displayable(league::leagueBbsName(row.bbsNumber)).c_str(), static_cast<long>(row.playerCount),
                   static_cast<unsigned long>(row.value));
    if (++printed % kRowsPerPage == 0) {
      screens::pressAnyKey();
      od::od_clr_scr();
      standingsPageHeader();
    }
  }
}

void listCompetingBbs() {
  competingPageHeader();
  if (league::ownNumber == 0) {
    od::_od_printf(kNoLeague);
    return;
  }
  const auto& nodes = league::leagueInfo.nodes;
  for (std::size_t i = 0; i < nodes.size(); i += 2) {
    od::_od_printf("   `bright cyan`%3d`cyan`) - `bright white`%-25.25s  ", static_cast<int>(i + 1),
                   displayable(nodes[i].name).c_str());
    if (i + 1 < nodes.size()) {
      od::_od_printf("`bright cyan`%3d`cyan`) - `bright white`%-25.25s\n\r", static_cast<int>(i + 2),
                     displayable(nodes[i + 1].name).c_str());
    }
    // Twelve rows of two to a page; the second number counts even when its place is empty.
    if ((i + 2) % 24 == 0) {
      screens::pressAnyKey();
      competingPageHeader();
    }
  }
  od::_od_printf("\n\r");
}

void showScoresMenu() {
  for (;;) {
    od::od_clr_scr();
    screens::showScreen("ZAB_6");
    if (ansi()) od::_od_printf("\n\r");
    od::_od_printf("          `bright cyan`1`bright blue`) All player scores for this tournament\r\n");
    od::_od_printf("          `bright cyan`2`bright blue`) Player scores on this BBS\r\n");
    od::_od_printf("          `bright cyan`3`bright blue`) Top 15 players on all BBS's for this tournament\r\n");
    od::_od_printf("          `bright cyan`4`bright blue`) Average BBSs scores for this tournament\r\n");
    od::_od_printf("          `bright cyan`5`bright blue`) Total BBSs scores for this tournament\r\n");
    od::_od_printf("          `bright cyan`6`bright blue`) Scores for all players on a BBS\n\r\n\r");
    od::_od_printf("          `bright cyan`L`bright blue`)ast tournaments top 15 BBSs and top 15 players\r\n");
    od::_od_printf("\n\r          `bright red`Q`bright blue`)uit to main menu\r\n");
    od::_od_printf("\r\n          `Bright Yellow`Which [`bright white`Q`bright yellow`]: ``");
    switch (od::od_get_answer("123456QL\r")) {
      case '1':
        listPlayers(kAllPlayers);
        screens::pressAnyKey();
        break;
      case '2':
        listPlayers(league::ownNumber);
        screens::pressAnyKey();
        break;
      case '3':
        listPlayers(kTopFifteen);
        screens::pressAnyKey();
        break;
      case '4':
        listBbsStandings(kAveraged);
        screens::pressAnyKey();
        break;
      case '5':
        listBbsStandings(kSummed);
        screens::pressAnyKey();
        break;
      case '6':
        scoresOfOneBbs();
        break;
      case 'L':
        lastTournamentBulletin("LST15BBS",
                               "`Bright cyan`\n\r\n\rThere is no record of the top BBSs for the previous tournament.\n\r\n\r");
        lastTournamentBulletin("LST15PLY",
                               "`bright cyan`\n\r\n\rThere is no record of the top players for the previous tournament.\n\r\n\r");
        break;
      default:  // Q or Enter
        return;
    }
  }
}

}  // namespace scores
