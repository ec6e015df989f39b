// The top-15 bulletin files.
//
// One load of the player list serves both the player and the BBS bulletins: the richest fifteen
// are picked from it and the averaged totals built from it, with the same ranks and ties that a
// load in wealth order and one in BBS order would give. Names travel between BBSs, so each goes
// through displayable() first: the only escape sequences in an .ANS file are its own colours.
#include "scores/bulletins.h"

#include <cstdarg>
#include <cstdio>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "platform/atomic_replace.h"
#include "platform/paths.h"
#include "scores/bulletin_banners.h"
#include "scores/bulletin_page.h"
#include "screens/displayable.h"

namespace scores {
namespace {

using screens::displayable;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

// Text files of the door end their lines in CR LF.
std::string withCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const char* titleWord(int lastTournament) { return lastTournament ? "Last" : "Current"; }

const char* kAnsiRule = "\033[0;36m";

struct SetNames {
  const char* players;
  const char* bbss;
};

SetNames namesOf(int lastTournament) {
  return lastTournament ? SetNames{"LST15PLY", "LST15BBS"} : SetNames{"TOP15PLY", "TOP15BBS"};
}

// Replaces one file; when that fails, an older file of the name is taken away rather than left
// to pass for the new standings.
void writeBulletin(const std::string& name, const std::string& bytes) {
  const std::string path = platform::doorPath(name);
  if (common::replaceFileRetrying(path, bytes)) return;
  platform::removeFile(path);
  od::_od_printf("\n\r`bright red`Unable to write %s\n\r", path.c_str());
  const std::string line = "Unable to write " + path;
  od::od_log_write(line.c_str());
}

}  // namespace

BulletinFiles formatBulletins(int lastTournament, const std::vector<PlayerListEntry>& players,
                              const std::vector<BbsTotal>& bbss) {
  const char* word = titleWord(lastTournament);
  const char* title = identity::kProgramName;
  std::string pa = playersBanner(), pp, ba = bbsBanner(), bp;

  pa += format("\n     *** Top 15 Players of the %s %s Game ***\n\n", word, title);
  pp += format("\n\n     *** Top 15 Players of the %s %s Game ***\n\n", word, title);
  pa += format("\n  \033[0;1;37m%-5s %-20s %-10s %-35s\n", "Rank", "Player's Handle", "  Wealth", "     BBS Name");
  pp += format("  %-5s %-20s %-10s %-35s\n", "Rank", "Player's Handle", "  Wealth", "     BBS Name");
  pa += kAnsiRule + std::string(79, '\xC4') + "\n";
  pp += std::string(79, '-') + "\n";
  int rank = 0;
  for (const PlayerListEntry& player : players) {
    if (rank == kBulletinRows) break;
    ++rank;
    const std::string handle = displayable(player.handle, sizeof player.handle);
    const std::string bbs = displayable(league::leagueBbsName(player.homeBbs));
    const auto wealth = static_cast<unsigned long>(player.wealth);
    pa += format("  \033[0;1;37m%3d   \033[0;36m%-20s \033[0;1;34m$\033[0;36m%10lu   \033[0;34m%-35.35s\n", rank,
                 handle.c_str(), wealth, bbs.c_str());
    pp += format("  %3d   %-20s $%10lu   %-35.35s\n", rank, handle.c_str(), wealth, bbs.c_str());
  }

  ba += format("\n     *** Top 15 BBSs of the %s %s Game ***\n\n", word, title);
  bp += format("\n\n     *** Top 15 BBSs of the %s %s Game ***\n\n", word, title);
  ba += format("\n  \033[0;1;37m%-5s %-35s %-15s %-15s\n", "Rank", "BBS Name", "Total Players", "Average Wealth");
  bp += format("  %-5s %-35s %-15s %-15s\n", "Rank", "BBS Name", "Total Players", "Average Wealth");
  ba += kAnsiRule + std::string(79, '\xC4') + "\n";
  bp += std::string(79, '-') + "\n";
  rank = 0;
  for (const BbsTotal& row : bbss) {
    if (rank == kBulletinRows) break;
    ++rank;
    const std::string name = displayable(league::leagueBbsName(row.bbsNumber));
    // The bulletins print the average as a signed number, as they always have.
    const long average = static_cast<std::int32_t>(row.value);
    const long count = row.playerCount;
    ba += format("  \033[0;37m%3d   \033[0;36m%-35s %10ld        \033[0;34m$\033[0;36m%10ld \n", rank, name.c_str(), count,
                 average);
    bp += format("  %3d   %-35s %10ld        $%10ld \n", rank, name.c_str(), count, average);
  }
  return {withCrLf(pa), withCrLf(pp), withCrLf(ba), withCrLf(bp)};
}

void writeTop15Bulletins(int lastTournament) {
  const SetNames names = namesOf(lastTournament);
  players::loadPlayerList(kOrderFileReversed);
  od::_od_printf("`Bright cyan`Creating Top 15 Bulletins for the Tournament.\n\r\n\r");
  od::_od_printf("`Cyan`Removing old files...\n\r");
  od::_od_printf("`Cyan`Opening new player score bulletins ...\n\r");
  const std::vector<PlayerListEntry> top = richestPlayers(kBulletinRows);
  od::_od_printf("`Cyan`Writing player score files ..");
  for (std::size_t i = 0; i < top.size(); ++i) od::_od_printf("`Cyan`.");
  od::_od_printf("`Cyan`\n\r");

  od::_od_printf("`Cyan`Calculating top BBSs...\n\r");
  buildBbsTotals(kAveraged);
  od::_od_printf("`Cyan`Opening new BBS score files...\n\r");
  od::_od_printf("`Cyan`Writing new BBS score files ..");
  for (std::size_t i = 0; i < bbsTotals.size() && i < kBulletinRows; ++i) od::_od_printf("`Cyan`.");
  od::_od_printf("`Cyan`\n\r");

  const BulletinFiles files = formatBulletins(lastTournament, top, bbsTotals);
  writeBulletin(std::string(names.bbss) + ".ANS", files.bbsAnsi);
  writeBulletin(std::string(names.players) + ".ANS", files.playersAnsi);
  writeBulletin(std::string(names.bbss) + ".ASC", files.bbsPlain);
  writeBulletin(std::string(names.players) + ".ASC", files.playersPlain);
  if (!lastTournament) {
    od::_od_printf("`Cyan`Writing the web page %s...\n\r", kBulletinPageName);
    writeBulletin(kBulletinPageName, formatBulletinPage(top, bbsTotals, players::currentDay));
  }
  od::_od_printf("`Cyan`Closing all files...\n\r");
  od::_od_printf("`Cyan`All finished creating score files\n\r");
}

}  // namespace scores
