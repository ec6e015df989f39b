// The message composer: choosing the addressee, the text in the kit's full-screen editor (ANSI)
// or the line editor (everyone else), and the delivery.
//
// Delivery to a player here goes to the file named by their record number. Between the search
// and the delivery that record may have been deleted, and its number even handed to a new
// player, so the record is read again just before the append: a message goes only to the
// player the caller chose, never into someone else's file.
#include "messages/message_composer.h"

#include <cstring>
#include <string>

#include "common/league_config.h"
#include "doorkit/od.h"
#include "messages/editor_menu.h"
#include "messages/line_editor.h"
#include "messages/message_body.h"
#include "messages/message_files.h"
#include "messages/message_record.h"
#include "players/current_player.h"
#include "players/login.h"
#include "players/player_file.h"
#include "scores/listings.h"
#include "screens/displayable.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace messages {
namespace {

using screens::displayable;

constexpr int kNameLength = 20;
constexpr int kLineWidth = 75;
constexpr int kMaxLines = 15;

bool hasAnsi() { return od::od_control.ansi; }

void showComposeScreen() {
  od::od_clr_scr();
  screens::showScreen("ZAB_14");
  if (hasAnsi()) od::_od_printf("\n\r");
}

// Asks until the caller has taken a player (true) or quits (false).
bool chooseAddressee() {
  for (;;) {
    const int answer = screens::askChoice(
        "`cyan`Do you want to view the list of players (`bright cyan`y`cyan`/`bright cyan`N`cyan`) or "
        "`bright cyan`q`cyan`)uit",
        "", "QYN\n\r", 0);
    if (answer == 'Q') return false;
    if (answer == 'Y') {
      scores::listPlayers(scores::kAllPlayers);
      screens::pressAnyKey();
    }
    char name[kNameLength + 1] = {};
    screens::askLine("Enter the name of the person you want to send mail to:`bright cyan`", name, kNameLength);
    if (players::searchPlayer(name) == 0) return true;
  }
}

void showToLine() {
  const PlayerListEntry& to = players::foundPlayer;
  od::_od_printf("`cyan`To: `bright cyan`%s`cyan` on `bright cyan`%s`cyan`\n\r\n\r",
                 displayable(to.handle, sizeof to.handle).c_str(), displayable(league::leagueBbsName(to.homeBbs)).c_str());
}

// The text, typed into the body buffer; false when the caller aborted or left it empty.
bool editText() {
  if (hasAnsi()) {
    od::od_set_cursor(7, 7);
    showToLine();
    od::od_set_cursor(8, 1);
    od::_od_printf("`bright cyan`");
    od::od_draw_box(4, 9, 76, 23);
    od::_od_printf("`cyan`");
    od::od_multiline_edit(messageBody(), kMessageBodySize, od::EditArea{5, 10, 75, 22}, 1, editorMenuHook);
    messageBody()[kMessageBodySize - 1] = '\0';
    return messageBody()[0] != '\0';
  }
  od::_od_printf("\n\rUse Ctrl-Z, Ctrl-K, or Escape to save message, Ctrl-C to abort (15 line Max)\n\r");
  showToLine();
  return lineEditor(kLineWidth, kMaxLines) != 0;
}

// The addressee's record as it is now: still the player the caller chose?
bool addresseeStillHere(const PlayerListEntry& to) {
  PlayerRecord now = emptyPlayerRecord();
  if (to.recordNo < 0 || players::readPlayerRecord(now, to.recordNo, players::kPlayerFile) != 0) return false;
  PlayerRecord chosen = emptyPlayerRecord();
  std::memcpy(chosen.userName, to.userName, sizeof chosen.userName);
  return players::holdsSamePlayer(now, chosen);
}

MessageHeader senderHeader() {
  const PlayerRecord& me = players::currentPlayer;
  MessageHeader header = emptyMessageHeader();
  std::memcpy(header.senderHandle, me.handle, sizeof header.senderHandle);
  std::memcpy(header.senderUserName, me.userName, sizeof header.senderUserName);
  header.senderHomeBbs = me.homeBbs;
  return header;
}

// A notice that waits for the caller's answer. Printed as plain lines, it starts on a line of its
// own (below the menu's prompt or the line editor's last line number) and takes one for each text.
int notice(const std::string& first, const char* second, const char* keys) {
  const char* lineEnd = hasAnsi() ? "" : "\n\r";
  od::_od_printf("%s", lineEnd);
  return screens::askChoice((first + lineEnd).c_str(), second, keys, 0);
}

// How a delivery went: stored, refused (the caller was told why), or not stored because the
// file could not be written (worth another try once the sysop has seen to it).
enum class Delivery { Stored, Refused, NotStored };

// The failed write in the log: the addressee, the file and the system's reason.
Delivery notStored(const PlayerListEntry& to, const std::string& file, int error) {
  od::od_log_write(("Message to " + displayable(to.handle, sizeof to.handle) + " not sent: " + file + ": " +
                    std::strerror(error)).c_str());
  return Delivery::NotStored;
}

Delivery deliverHere(const PlayerListEntry& to, const std::string& record) {
  if (!addresseeStillHere(to)) {
    const std::string notice = "`bright red`" + displayable(to.handle, sizeof to.handle) +
                               "`cyan` is no longer in the tournament; your message was not sent.";
    screens::askChoice(notice.c_str(), "Press any key to continue", "ANY", 0);
    od::od_log_write(("Message not sent: " + displayable(to.handle, sizeof to.handle) +
                      " is no longer in the tournament").c_str());
    return Delivery::Refused;
  }
  int error = 0;
  if (appendMessageRecord(playerMessagePath(to.recordNo), record, &error)) return Delivery::Stored;
  return notStored(to, std::to_string(to.recordNo) + ".MSG", error);
}

Delivery deliverElsewhere(const PlayerListEntry& to, const MessageHeader& header) {
  OutboundMessage message{};
  std::memcpy(message.addresseeHandle, to.handle, sizeof message.addresseeHandle);
  std::memcpy(message.addresseeUserName, to.userName, sizeof message.addresseeUserName);
  message.header = header;
  message.body = std::string(messageBodyText());
  int error = 0;
  if (appendMessageRecord(outboundMessagePath(to.homeBbs), encodeOutboundMessage(message), &error)) {
    return Delivery::Stored;
  }
  return notStored(to, outboundMessageName(to.homeBbs), error);
}

// The caller of a tournament that has ended meanwhile (a reset on another node or by the
// maintenance) sends nothing: the players offered, and the record numbers of the message files,
// are those of the new tournament. The log says it once; the caller is told at every try.
bool tournamentEnded = false;

bool refusedAfterTournamentEnd() {
  if (players::stillInTournamentOfLogin()) return false;
  players::noteTournamentEnded("message not sent");
  notice("`bright red`" + displayable(players::tournamentEndedText()) + ".",
         "No messages can be sent or read.  Press any key to leave the door", "ANY");
  tournamentEnded = true;
  return true;
}

Delivery deliver() {
  if (refusedAfterTournamentEnd()) return Delivery::Refused;
  const PlayerListEntry to = players::foundPlayer;
  if (isHomeHere(to.homeBbs)) return deliverHere(to, encodeStoredMessage(senderHeader(), messageBodyText()));
  return deliverElsewhere(to, senderHeader());
}

// A message not stored waits in the body buffer: the caller may send it again (the sysop may
// have made room meanwhile) or leave it. The notice stays until the caller answers, on every
// kind of terminal, and the menu that follows cannot wipe it unseen.
bool sendAgain() {
  const int answer = notice("`bright red`Your message to " +
                                displayable(players::foundPlayer.handle, sizeof players::foundPlayer.handle) +
                                " could not be sent.",
                            "Please tell the sysop.  Try again (`bright cyan`y`cyan`/`bright cyan`N`cyan`)?", "YN\n\r");
  return answer == 'Y';
}

}  // namespace

bool callOfEndedTournament() { return tournamentEnded; }

void sendMessage(int form) {
  if (refusedAfterTournamentEnd()) return;
  showComposeScreen();
  if (form == kNewMessage) {
    if (!chooseAddressee()) return;
    clearMessageBody();
  } else {
    const int answer = screens::askChoice(
        "Do you want to quote the original message (`bright cyan`y`cyan`/`bright cyan`N`cyan`)?", "", "YN\n\r", 0);
    const std::string quoted = answer == 'Y' ? quoteBody(messageBodyText()) : std::string();
    clearMessageBody();
    std::memcpy(messageBody(), quoted.data(), quoted.size());
  }
  showComposeScreen();
  const bool written = editText();
  // Keys typed past the editor's end (the rest of a paste, what followed Ctrl-Z) were meant for
  // the text, not for the screens that come next.
  od::od_clear_keybuffer();
  if (!written) return;
  while (deliver() == Delivery::NotStored && sendAgain()) {
  }
}

}  // namespace messages
