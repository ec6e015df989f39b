// Start-up sequence and exit routine.
#include "door/startup.h"

#include <string>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/share_open.h"
#include "door/door_config.h"
#include "door/file_names.h"
#include "door/presence.h"
#include "doorkit/od.h"
#include "game/random.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/tty.h"
#include "players/current_player.h"
#include "players/player_file.h"

namespace door {
namespace {
bool g_servingCaller = false;
}

void setServingCaller(bool serving) { g_servingCaller = serving; }

void runStartUp(StartUpFor run) {
  players::freePlayerList();
  league::leagueInfo.nodes.clear();

  // A RIP caller's screen clear would also reset the RIP text window.
  od::od_control.ripClearScreen = false;
  od::od_control.configCallback = doorConfigKeyword;
  od::od_control.beforeExit = exitRoutine;


  game::seedRandom(static_cast<std::uint32_t>(platform::clock().nowSeconds()));

  od::od_init();
  od::od_control.logFile = logFileName(od::od_control.node);
  // A caller's log says which encoding their terminal got and why (batch runs have no caller).
  if (g_servingCaller) od::od_log_write(od::od_control.encodingNote.c_str());

  od::od_control.ripClearScreen = false;
  setStatusLineAndBoxes();
  od::od_control.colourPrefix = 0;

  od::od_clr_scr();
  od::_od_printf("`bright white`%s\n\r", identity::kProgramName);
  od::_od_printf("`cyan`A patience tournament for bulletin-board systems\n\r");
  od::_od_printf("`cyan`Inter-BBS league play over FidoNet\n\r");
  od::_od_printf("`dark cyan`%s\n\r", identity::kNotice);
  if (run == StartUpFor::Caller || platform::isTerminal(1)) common::pause(1000);

  players::noPlayer = true;
}

void setStatusLineAndBoxes() {
  od::od_control.statusLine = std::string(identity::kNotice) + " - [F1]=User Info [F10]=Disable Status Line";
  // Single lines top and left, double lines bottom and right.
  const unsigned char boxChars[8] = {0xDA, 0xC4, 0xB7, 0xB3, 0xD4, 0xBC, 0xCD, 0xBA};
  for (int i = 0; i < 8; ++i) od::od_control.boxChars[i] = boxChars[i];
}

void exitRoutine() {
  // The save may fail (a player file that cannot be opened or written); the node's files go
  // all the same, or other nodes would see a caller online who has left.
  bool unopenable = false;
  if (!players::noPlayer) players::saveCurrentPlayerAtExit(unopenable);
  if (g_servingCaller) {
    removePresenceFile();
    platform::removeFile(platform::doorPath("CHATLINE." + std::to_string(od::od_control.node)));
  }
  players::freePlayerList();
  league::leagueInfo.nodes.clear();
  // A player file that exists but cannot be opened ends the run with error level 1, as it does
  // everywhere else.
  if (unopenable) od::od_exit(1, false);
}

}  // namespace door
