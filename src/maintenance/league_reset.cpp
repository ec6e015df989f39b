// The league reset.
#include "maintenance/league_reset.h"

#include <fcntl.h>

#include <cstdint>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "league/exchange_files.h"
#include "league/inbound.h"
#include "league/outbound.h"
#include "league/packet_trust.h"
#include "league/reset_marker.h"
#include "league/tournament_end.h"
#include "league/tournament_number.h"
#include "platform/descriptor_io.h"
#include "platform/paths.h"

namespace maintenance {
namespace {

// Y goes on; N, Enter, and a console that brings no more keys (a reset started from cron) end
// the operation with nothing changed.
bool answeredYes() { return od::od_get_answer("YN\r\n") == 'Y'; }

bool memberAgrees() {
  od::_od_printf("`bright red`You are not the League Coordinator (BBS #1).\n\r");
  od::_od_printf("`cyan`You can not reset the Inter-BBS Tournament.\n\r\n\r");
  od::_od_printf("`cyan`You may reset your local game, if you want.\n\r");
  od::_od_printf("`bright cyan`NOTE: Your players information will not be deleted from the other BBSs\n\r");
  od::_od_printf("`cyan`Do you wish to reset your local game (y/N)? ");
  if (!answeredYes()) return false;
  od::_od_printf("\n\r`bright cyan`Resetting the local game\n\r");
  od::od_log_write("Resetting local game");
  return true;
}

// The marker into OUT\, the waiting packets taken in first, and the marker sent at once.
bool coordinatorSendsTheReset() {
  od::_od_printf("`cyan`Are you sure you want to reset the league (y/N)? ");
  if (!answeredYes()) return false;
  od::_od_printf("`cyan`     - Resetting the Inter-BBS League\n\r");
  od::od_log_write("Resetting the League");
  const std::string marker = league::exchangeFile("OUT", "_N.DAT");
  if (!writeResetMarker(marker))
    league::reportError(
        "`bright red`ERROR: Couldn't create/open the OUT\\" + std::string(identity::kBaseName) + "_N.DAT file\n\r",
        "ERROR: Couldn't create/open the OUT\\GAME_N.DAT file");
  league::processInbound();
  league::makeOutbound(league::kMessagesOnly);
  // The marker went out signed in the tournament it ends; what this BBS signs from now on
  // belongs to the next one, and a member whose marker is lost catches up on the first of them.
  if (league::leagueIsSigned()) league::storeTournament(league::currentTournament() + 1);
  return true;
}

}  // namespace

bool writeResetMarker(const std::string& path) {
  const int fd = common::nopen(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  const std::string bytes = league::resetMarkerBytes();
  const bool written = platform::writeAt(fd, 0, bytes.data(), bytes.size());
  platform::closeDescriptor(fd);
  if (!written) platform::removeFile(path);  // a short marker would only be refused
  return written;
}

void resetLeague() {
  const std::string out = platform::doorPath("OUT");
  if (!platform::directoryExists(out)) platform::makeDirectory(out);
  if (league::ownNumber >= 2) {
    if (!memberAgrees()) return;
  } else if (league::ownNumber == 1) {
    if (!coordinatorSendsTheReset()) return;
  } else {
    od::_od_printf("`cyan`     - Resetting the local game\n\r");
    od::od_log_write("Resetting local game");
  }
  league::forceTournamentEnd();
}

}  // namespace maintenance
