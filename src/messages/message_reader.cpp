// The message reader: the reading copy taken over from the .MSG file, one screen (or more) per
// message, the reply offer, and the copy cut down after every message answered.
//
// A body comes from any player of the league, so it is shown line by line through
// shownBodyLine: colour names work, terminal commands do not.
#include "messages/message_reader.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "common/league_config.h"
#include "doorkit/od.h"
#include "messages/message_body.h"
#include "messages/message_composer.h"
#include "messages/message_files.h"
#include "messages/message_record.h"
#include "platform/paths.h"
#include "players/current_player.h"
#include "players/login.h"
#include "players/player_file.h"
#include "screens/displayable.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace messages {
namespace {

using screens::displayable;

constexpr int kRowsPerPage = 15;         // rows 8 to 22, below the From line and above the pause
constexpr std::size_t kScreenColumns = 80;

void showFromLine(const MessageHeader& header, bool continued) {
  const std::string handle = displayable(header.senderHandle, sizeof header.senderHandle);
  const std::string bbs = displayable(league::leagueBbsName(header.senderHomeBbs));
  if (!od::od_control.ansi) {
    od::_od_printf("`cyan`From: `bright cyan`%s`cyan` on `bright cyan`%s`cyan`\n\r\n\r", handle.c_str(), bbs.c_str());
    return;
  }
  od::od_set_cursor(6, 7);
  if (continued) {
    od::_od_printf("`cyan`From: `bright cyan`%s`cyan` on `bright cyan`%s`cyan` <`bright cyan`Continued`cyan`>\n\r\n\r",
                   handle.c_str(), bbs.c_str());
  } else {
    od::_od_printf("`cyan`From: `bright cyan`%s`cyan` on `bright cyan`%s`cyan`\n\r\n\r", handle.c_str(), bbs.c_str());
  }
  od::od_set_cursor(8, 1);
}

void showMessageTop(const MessageHeader& header, bool continued) {
  od::od_clr_scr();
  screens::showScreen("ZAB_15");
  showFromLine(header, continued);
}

// The whole body, a CR and an LF each ending a line (so CR LF shows an empty line after its
// line), fifteen screen rows to a page: a line longer than the screen is wide takes as many rows
// as it needs, so the header never scrolls away.
void showBody(const MessageHeader& header, std::string_view body) {
  int rows = 0;
  auto printLine = [&](std::string_view line) {
    for (std::string_view row : screenRowsOf(line, kScreenColumns)) {
      if (rows == kRowsPerPage) {
        screens::pressAnyKey();
        showMessageTop(header, true);
        rows = 0;
      }
      od::_od_printf("%s\r\n", shownBodyLine(row).c_str());
      ++rows;
    }
  };
  std::size_t start = 0;
  std::size_t i = 0;
  for (; i < body.size() && body[i] != '\0'; ++i) {
    if (body[i] != '\r' && body[i] != '\n') continue;
    printLine(body.substr(start, i - start));
    start = i + 1;
  }
  if (i > start) printLine(body.substr(start, i - start));
}

// The addressee of a reply. A sender of this BBS is looked up by handle among this BBS's
// players (a player elsewhere may carry the same handle); one elsewhere is taken as stored.
bool findReplyAddressee(const MessageHeader& header) {
  if (!isHomeHere(header.senderHomeBbs)) {
    PlayerListEntry entry{};
    entry.recordNo = -1;
    std::memcpy(entry.handle, header.senderHandle, sizeof entry.handle);
    std::memcpy(entry.userName, header.senderUserName, sizeof entry.userName);
    entry.homeBbs = header.senderHomeBbs;
    players::foundPlayer = entry;
    return true;
  }
  const std::string handle(header.senderHandle, strnlen(header.senderHandle, sizeof header.senderHandle));
  players::loadPlayerList(players::kOrderWealth);
  const PlayerListEntry* found = nullptr;
  for (const PlayerListEntry& entry : players::playerList) {
    const std::string listed(entry.handle, strnlen(entry.handle, sizeof entry.handle));
    if (isHomeHere(entry.homeBbs) && strcasecmp(listed.c_str(), handle.c_str()) == 0) found = &entry;
  }
  if (!found) return false;
  players::foundPlayer = *found;
  return true;
}

void offerReply(const MessageHeader& header) {
  const int answer = screens::askChoice(
      "`cyan`Do you want to reply to this message (`bright cyan`y`cyan`/`bright cyan`N`cyan`) ?", "", "YN\n\r", 0);
  if (answer != 'Y') return;
  if (!findReplyAddressee(header)) {
    screens::askChoice("The user was not found in the database, unable to respond.", "Press any key to continue",
                       "ANY", 0);
    return;
  }
  sendMessage(kReply);
}

// Shows every message of the reading copy; false when the copy could not be opened. The copy
// is read afresh before every message: the same caller on another node may have taken messages
// out of it, or read it to the end and taken newer ones into a new copy, meanwhile.
bool readCopy(int recordNo) {
  for (;;) {
    // A reset while the caller reads hands the record number, and the copy's name, to a player
    // of the new tournament.
    if (!players::stillInTournamentOfLogin()) return true;
    std::string data;
    if (!loadReadingCopy(recordNo, data)) {
      // Gone meanwhile: another node of the caller finished it.
      if (!platform::fileExists(readingCopyPath(recordNo))) return true;
      od::_od_printf("`bright red`ERROR: Couldn't open the Player's .MSG file\n\r");
      od::od_log_write("ERROR: Couldn't open the Player's .MSG file\n\r");
      return false;
    }
    StoredMessageView message;
    if (!scanStoredMessage(data, 0, message)) {
      platform::removeFile(readingCopyPath(recordNo));
      return true;
    }
    clearMessageBody();
    std::memcpy(messageBody(), message.body.data(), message.body.size());
    showMessageTop(message.header, false);
    showBody(message.header, message.body);
    screens::pressAnyKey();
    offerReply(message.header);
    // Should the copy not change, the rest waits for the next reading rather than come round again.
    if (!dropShownMessage(recordNo, std::string_view(data).substr(0, message.next))) return true;
  }
}

}  // namespace

void readMessages() {
  // After a reset the caller's record number belongs to a player of the new tournament.
  if (!players::stillInTournamentOfLogin()) return;
  const int recordNo = players::currentPlayer.recordNo;
  // A copy left by an earlier reading holds older messages than the .MSG: it goes first, and
  // while it cannot be read the .MSG waits too.
  if (platform::fileExists(readingCopyPath(recordNo)) && !readCopy(recordNo)) return;
  if (takeReadingCopy(recordNo)) readCopy(recordNo);
}

}  // namespace messages
