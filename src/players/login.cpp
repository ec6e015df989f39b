// Login and enrolment, the handle check and the player search.
//
// A caller is known by the BBS's name for them (od_control.userName, case ignored), a player by
// the handle other players see. Case is that of code page 437: É and é are one letter, in names,
// in the handle check and in the search. In a league the same person may already play elsewhere: the
// caller's record of this BBS is looked for first, and only a caller who has none here is
// refused, with the duplicate check on, for a player of that name on another BBS (the first in
// wealth order names it).
#include "players/login.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "doorkit/terminal/cp437.h"
#include "players/current_player.h"
#include "screens/displayable.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace players {

PlayerListEntry foundPlayer{};

namespace {

using screens::displayable;

constexpr int kHandleLength = 20;
constexpr const char* kJoinQuestion =
    "`cyan`Would you like to join the Tournament (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)? : `bright yellow`";
constexpr const char* kInstructionsQuestion =
    "`cyan`Would you like to read the instructions (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)? : `bright yellow`";
constexpr const char* kReturnToBbs =
    "`bright blue`< `bright cyan`Press any key to return to the BBS `bright blue`>";

// The login screens draw their box for AVATAR callers too, unlike the pop-up questions.
bool drawsBoxes() { return od::od_control.ansi || od::od_control.avatar || od::od_control.rip; }

void printAt(int row, int column) { od::od_set_cursor(row, column); }

// A player whose record predates the league (homeBbs 0) is one of this BBS's.
bool isLocal(std::int16_t homeBbs) { return homeBbs == league::ownNumber || homeBbs == 0; }

// A list field as text, never read past its end.
std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// The caller's name as enrolment stores it: cut to the record's field, so a very long name from
// the drop file still finds its record next time.
std::string storedUserName() {
  return od::od_control.userName.substr(0, sizeof(PlayerRecord::userName) - 1);
}

void logLine(const std::string& line) { od::od_log_write(line.c_str()); }

[[noreturn]] void refuseDuplicate(std::int16_t homeBbs) {
  const std::string caller = displayable(od::od_control.userName);
  const std::string bbs = displayable(league::leagueBbsName(homeBbs));
  const char* leagueId = doorSettings.leagueId.c_str();

  od::od_clr_scr();
  screens::showScreen("ZAB_1");
  if (drawsBoxes()) {
    od::_od_printf("`bright blue`");
    od::od_draw_box(5, 8, 75, 13);
    printAt(9, 7);
    od::_od_printf("`bright red`WARNING! `cyan`Duplicate player name found in the Inter-BBS League `bright cyan`%s",
                   leagueId);
    printAt(10, 7);
    od::_od_printf("`bright cyan`%s`cyan` was already found in the database on", caller.c_str());
    printAt(11, 7);
    od::_od_printf("`bright cyan`%s`cyan`.  If you are not playing on that BBS, then", bbs.c_str());
    printAt(12, 7);
    od::_od_printf("`cyan`you need to have the sysop change your name to play this game.");
    printAt(13, 20);
    od::_od_printf("%s", kReturnToBbs);
    od::od_get_key(true);
  } else {
    od::_od_printf("`bright red`WARNING! `cyan`Duplicate player name found in the Inter-BBS League `bright cyan`%s\n\r",
                   leagueId);
    od::_od_printf("`bright cyan`%s`cyan` was already found in the database on \n\r", caller.c_str());
    od::_od_printf("`bright cyan`%s`cyan`.  If you are not playing on that BBS,\n\r", bbs.c_str());
    od::_od_printf("`cyan`then you need to have the sysop change your name to play this game.\n\r");
    screens::pressAnyKey();
  }
  logLine(caller + " was found playing on BBS " + bbs + " and rejected from playing here");
  od::od_exit(0, false);
}

// Takes the caller's record at recordNo and writes it back with the day's fields brought up to
// date, in one exclusive hold of the player file. False when that place no longer holds the
// caller (deleted, or replaced by a reset since the list was loaded): login then looks again.
bool loadReturningPlayer(std::int16_t recordNo, const std::string& name) {
  // Refreshes the current day, as every record read does.
  PlayerRecord scratch = emptyPlayerRecord();
  readPlayerRecord(scratch, recordNo, kPlayerFile);
  bool held = false;
  PlayerFileBatch batch;
  batch.update(recordNo, [&](PlayerRecord& stored) {
    held = !isDeletedHandle(stored.handle, sizeof stored.handle) &&
           od::kit::cp437EqualNoCase(fieldText(stored.userName, sizeof stored.userName), name);
    if (!held) return false;
    // The record is the one at this position, whatever number a damaged file stores in it:
    // every later write of the caller goes to currentPlayer.recordNo, and a wrong one would put
    // the caller over another player's record.
    stored.recordNo = recordNo;
    if (stored.lastDay < currentDay) stored.gamesToday = 0;
    stored.lastDay = currentDay;
    if (stored.homeBbs == 0) stored.homeBbs = league::ownNumber;
    currentPlayer = stored;
    return true;
  });
  // The caller's saves go to this very file, and to no other that a reset may put in its place.
  if (held) batch.markHeldFile(loggedInFile);
  batch.release();
  if (held) noPlayer = false;
  return held;
}

[[noreturn]] void declineToJoin(bool boxed) {
  if (boxed) {
    printAt(12, 7);
    od::_od_printf("`cyan`Come back when you are ready to play %s.", identity::kProgramName);
    printAt(13, 20);
    od::_od_printf("%s", kReturnToBbs);
    od::od_get_key(true);
  } else {
    od::_od_printf("`cyan`Come back when you are ready to play %s.\n\r", identity::kProgramName);
    screens::pressAnyKey();
  }
  od::od_exit(0, false);
}

[[noreturn]] void refuseFullTournament();
[[noreturn]] void refuseUnwrittenEnrolment();

// Shown when a handle was taken on another node while the caller was still choosing it.
void handleTakenMeanwhile(const char* handle) {
  const std::string notice = "`bright cyan`" + displayable(handle) + "`cyan` is already in use by a player on this BBS.";
  screens::askChoice(notice.c_str(), "Press any key to continue", "ANY", 0);
}

// Asks for a handle until the handle check lets it through.
void askHandle(bool boxed, char handle[kHandleLength + 1]) {
  do {
    if (boxed) {
      printAt(11, 7);
      od::_od_printf("`cyan`Please enter the handle you want to use:                       `bright cyan`");
      printAt(11, 48);
    } else {
      od::_od_printf("\n\r`cyan`Please enter the handle you want to use: `bright cyan`");
    }
    od::od_input_text(handle, kHandleLength);
    od::od_clear_keybuffer();
  } while (checkHandle(handle) != 0);
}

char askInstructions(bool boxed) {
  if (boxed) {
    printAt(12, 7);
    od::_od_printf("%s", kInstructionsQuestion);
  } else {
    od::_od_printf("\n\r%s", kInstructionsQuestion);
  }
  const char answer = od::od_get_answer("YN\r");
  od::od_clear_keybuffer();
  od::_od_printf(boxed ? "%c" : "%c\n\r", answer);
  return answer;
}

// The new record goes after the last one in the same exclusive hold of the player file that
// looks for a clash, so two callers enrolling on two nodes at once both keep their records. A
// clash is a local player with the handle chosen (taken on another node meanwhile: the caller
// chooses again) or with the caller's own name (the same caller enrolled on another node: that
// record is theirs). Returns false when the caller is to be taken as a returning player at
// clashAt.
bool enrol(const std::string& name, int& clashAt) {
  const bool boxed = drawsBoxes();
  od::od_clr_scr();
  screens::showScreen("ZAB_1");
  od::_od_printf("`bright blue`");
  if (boxed) {
    od::od_draw_box(5, 8, 75, 13);
    printAt(9, 7);
    od::_od_printf("`bright cyan`WELCOME!  `cyan`You were not found in the player database.");
    printAt(10, 7);
    od::_od_printf("%s", kJoinQuestion);
  } else {
    od::_od_printf("`bright cyan`WELCOME!  `cyan`You were not found in the player database.\n\r");
    od::_od_printf("%s", kJoinQuestion);
  }
  const char join = od::od_get_answer("YN\r");
  od::od_clear_keybuffer();
  od::_od_printf(boxed ? "%c" : "%c\n\r", join);
  if (join == 'N') declineToJoin(boxed);

  char handle[kHandleLength + 1] = {};
  askHandle(boxed, handle);
  if (askInstructions(boxed) != 'N') {
    od::od_clr_scr();
    od::_od_printf("`Bright Cyan`");
    screens::showScreen(identity::kBaseName);
    screens::pressAnyKey();
  }

  for (;;) {
    PlayerRecord record = emptyPlayerRecord();
    setRecordString(record.handle, sizeof record.handle, handle);
    setRecordString(record.userName, sizeof record.userName, od::od_control.userName.c_str());
    record.homeBbs = league::ownNumber;
    record.lastDay = currentDay;
    bool sameCaller = false;
    PlayerFileBatch batch;
    const AppendOutcome outcome = batch.append(record, [&](const PlayerRecord& stored) {
      if (!isLocal(stored.homeBbs)) return false;
      if (od::kit::cp437EqualNoCase(fieldText(stored.userName, sizeof stored.userName), name)) {
        sameCaller = true;
        return true;
      }
      return od::kit::cp437EqualNoCase(fieldText(stored.handle, sizeof stored.handle), handle);
    });
    if (outcome.recordNo >= 0) batch.markHeldFile(loggedInFile);
    if (!batch.release()) refuseUnwrittenEnrolment();
    if (outcome.full) refuseFullTournament();
    if (outcome.clashAt >= 0 && sameCaller) {
      clashAt = outcome.clashAt;
      return false;
    }
    if (outcome.clashAt >= 0) {
      handleTakenMeanwhile(handle);
      askHandle(boxed, handle);
      continue;
    }
    currentPlayer = record;
    break;
  }
  loadPlayerList(kOrderWealth);
  noPlayer = false;
  logLine(displayable(od::od_control.userName) + " joining the tournament\n");
  return true;
}

// Record numbers are 16 bits wide in the file and in league packets: a player beyond the last
// one would be written nowhere and enrolled afresh on every call.
[[noreturn]] void refuseFullTournament() {
  od::od_clr_scr();
  screens::askChoice("`bright red`Sorry, this tournament has no room for another player.", "Press any key to continue", "ANY", 0);
  logLine(displayable(od::od_control.userName) + " not enrolled: the player file is full");
  od::od_exit(0, false);
}

// The new record could not be written (a full disk): nothing of it stays in the player file,
// and the caller, who is not a player, goes back to the BBS rather than play games that no
// record would keep.
[[noreturn]] void refuseUnwrittenEnrolment() {
  od::od_clr_scr();
  screens::askChoice("`bright red`Sorry, you could not join: the player file could not be written.",
                     "Please tell the sysop.  Press any key to return to the BBS", "ANY", 0);
  logLine(displayable(od::od_control.userName) + " not enrolled: the player file could not be written");
  od::od_exit(0, false);
}

}  // namespace

void login() {
  loggedInFile.clear();
  const std::string name = storedUserName();
  // Each round looks the caller up afresh; another round is needed only when the record found
  // changed hands on another node in between, so a few rounds are plenty.
  for (int round = 0; round < 8; ++round) {
    loadPlayerList(kOrderWealth);
    int returningAt = -1;
    const PlayerListEntry* elsewhere = nullptr;
    for (const PlayerListEntry& entry : playerList) {
      if (!od::kit::cp437EqualNoCase(fieldText(entry.userName, sizeof entry.userName), name)) continue;
      if (isLocal(entry.homeBbs)) {
        returningAt = entry.recordNo;
        break;
      }
      if (!elsewhere) elsewhere = &entry;
    }
    if (returningAt < 0) {
      if (elsewhere && league::checkForDupes) refuseDuplicate(elsewhere->homeBbs);
      if (enrol(name, returningAt)) return;
    }
    if (loadReturningPlayer(static_cast<std::int16_t>(returningAt), name)) return;
  }
  logLine("ERROR Reading: the record of " + displayable(od::od_control.userName) + " keeps changing");
  od::od_exit(1, false);
}

int checkHandle(const char* handle) {
  if (strcasecmp(handle, "                    ") <= 0) return -1;  // empty or only blanks
  if (strcasecmp(handle, "Deleted") == 0) return -1;
  loadPlayerList(kOrderWealth);
  for (const PlayerListEntry& entry : playerList) {
    if (od::kit::cp437EqualNoCase(fieldText(entry.handle, sizeof entry.handle), handle) && isLocal(entry.homeBbs)) {
      const std::string notice =
          "`bright cyan`" + displayable(handle) + "`cyan` is already in use by a player on this BBS.";
      screens::askChoice(notice.c_str(), "Press any key to continue", "ANY", 0);
      return -1;
    }
  }
  return 0;
}

int searchPlayer(const char* text) {
  loadPlayerList(kOrderWealth);
  const std::string wanted = od::kit::cp437UpperCase(std::string_view(text, strnlen(text, kHandleLength)));
  for (const PlayerListEntry& entry : playerList) {
    if (od::kit::cp437UpperCase(fieldText(entry.handle, sizeof entry.handle)).find(wanted) == std::string::npos) continue;
    const std::string question = "`cyan`Do you mean `bright cyan`" + displayable(entry.handle, sizeof entry.handle) +
                                 " `cyan`on `bright cyan`" + displayable(league::leagueBbsName(entry.homeBbs)) +
                                 "`cyan` (`bright cyan`Y`cyan`/`bright cyan`n`cyan`) ?";
    if (screens::askChoice(question.c_str(), "", "YN\r\n", 0) != 'N') {
      foundPlayer = entry;
      return 0;
    }
  }
  const std::string notice = "`Bright cyan`" + displayable(text, kHandleLength) +
                             "`cyan` is an Invalid Name!  List the players for valid names.";
  screens::askChoice(notice.c_str(), "Press any key to continue", "ANY", 0);
  return -1;
}

}  // namespace players
