// Delivering the player messages of a received packet: IN\ZAB_KS_M.<own number> holds outbound
// records, each an addressee (handle and user name) and a stored message; the message goes to
// the end of the first player's message file whose handle and user name both match, ignoring
// case (found in the index of league/player_index.h, which a run keeps from packet to packet).
// A message for nobody here is dropped, and so is a damaged record (one whose length does not
// fit it): the codec's reading keeps the walk in step and never past the file's end.
#include "league/inbound_messages.h"

#include <cstring>
#include <string>

#include "common/identity.h"
#include "common/league_config.h"
#include "doorkit/od.h"
#include "league/exchange_files.h"
#include "league/player_index.h"
#include "messages/message_files.h"
#include "messages/message_record.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "screens/displayable.h"

namespace league {
namespace {

// The addressee's record number, or -1. The addressee's names are taken whole (a name longer
// than the list keeps matches nobody).
int addressee(const PlayerIndex& index, const messages::OutboundMessageView& view) {
  const IndexedPlayer* player =
      index.first(foldedKey(view.addresseeUserName, sizeof view.addresseeUserName, sizeof view.addresseeUserName),
                  foldedKey(view.addresseeHandle, sizeof view.addresseeHandle, sizeof view.addresseeHandle));
  return player ? player->recordNo : -1;
}

}  // namespace

void deliverInboundMessages() {
  const std::string path = exchangeFile("IN", "_M." + std::to_string(ownNumber));
  if (!platform::fileExists(path)) return;
  std::string data;
  if (!readSharedFile(path, data)) {
    od::_od_printf("`bright red`ERROR: Couldn't create/open the IN\\%s_M.%d file\n\r", identity::kBaseName, ownNumber);
    od::od_log_write("ERROR: Couldn't create/open the IN\\GAME_M.<BBS> file\n\r");
    return;
  }
  PlayerIndex fresh;
  const PlayerIndex& index = playerIndexFor(fresh);
  messages::OutboundMessageView view;
  for (std::size_t at = 0; messages::scanOutboundMessage(data, at, view); at = view.message.next) {
    if (view.message.damaged) {
      // Not from this program: a length that does not fit its record. Dropped, never passed on
      // half or padded to a player.
      od::od_log_write("Damaged message record in a league packet dropped");
      continue;
    }
    const int recordNo = addressee(index, view);
    if (recordNo < 0) continue;
    const std::string record = messages::encodeStoredMessage(view.message.header, view.message.body);
    if (!messages::appendMessageRecord(messages::playerMessagePath(recordNo), record)) {
      od::_od_printf("`bright red`ERROR: Couldn't create/open the Player's .MSG file\n\r");
      od::od_log_write("ERROR: Couldn't create/open the Player's .MSG file\n\r");
      continue;
    }
    od::_od_printf("`cyan`Message for `bright cyan`");
    od::od_disp_str(screens::displayable(view.addresseeHandle, sizeof view.addresseeHandle).c_str());
    od::_od_printf("`cyan` received.\n\r");
  }
  platform::removeFile(path);
}

}  // namespace league
