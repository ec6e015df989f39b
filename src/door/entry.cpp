// Program entry: identity and file names into the kit, the exchange directories, the run mode,
// then one batch operation or the caller's visit.
#include <string>
#include <vector>

#include "common/date_file.h"
#include "common/identity.h"
#include "common/league_config.h"
#include "door/answerback.h"
#include "door/config_editor.h"
#include "door/file_names.h"
#include "door/presence.h"
#include "door/run_mode.h"
#include "door/startup.h"
#include "doorkit/od.h"
#include "league/inbound.h"
#include "league/outbound.h"
#include "league/packet_keys.h"
#include "maintenance/broadcast.h"
#include "maintenance/day_advance.h"
#include "maintenance/league_reset.h"
#include "maintenance/routing_report.h"
#include "menus/main_menu.h"
#include "messages/message_reader.h"
#include "platform/paths.h"
#include "players/login.h"
#include "scores/bulletins.h"
#include "scores/player_deletion.h"

namespace door {
namespace {

RunChoice g_runChoice;

void makeExchangeDirectories() {
  for (const char* dir : {"IN", "OUT", "OUTBOUND"}) {
    std::string path = platform::doorPath(dir);
    if (!platform::directoryExists(path)) platform::makeDirectory(path);
  }
}

void dailyMaintenanceWhenDue() {
  if (common::isNewDay()) maintenance::advanceDayWhenDue();
}

[[noreturn]] void runBatchMode(RunMode mode) {
  if (mode == RunMode::Config) {
    od::od_control.disableLocalNamePrompt = true;
    runConfigEditor();
    od::od_log_write("Configuring Program");
    od::od_exit(0, false);
  }

  od::od_control.forceLocal = true;
  od::od_control.disableLocalNamePrompt = true;
  runStartUp(StartUpFor::Batch);
  league::readLeagueConfig();
  league::checkOwnKeyPair();
  od::od_control.clearOnExit = mode == RunMode::SendAll;

  switch (mode) {
    case RunMode::Route:
      dailyMaintenanceWhenDue();
      maintenance::writeRoutingBulletins();
      od::od_log_write("Creating routing report");
      break;
    case RunMode::Bulletins:
      dailyMaintenanceWhenDue();
      scores::writeTop15Bulletins(0);
      od::od_log_write("Creating top 15 bulletins");
      break;
    case RunMode::Inbound:
      dailyMaintenanceWhenDue();
      od::od_log_write("Receiving inbound information");
      league::processInbound();
      break;
    case RunMode::Outbound:
      dailyMaintenanceWhenDue();
      od::od_log_write("Sending Outbound information");
      league::makeOutbound(0);
      break;
    case RunMode::SendAll:
      maintenance::sendSysopMessage();
      break;
    case RunMode::Maintain:
      od::od_log_write("Running Maintenance");
      removeGhostPresenceFiles();
      maintenance::advanceDay();
      break;
    case RunMode::Reset:
      dailyMaintenanceWhenDue();
      maintenance::resetLeague();
      break;
    case RunMode::Delete:
      scores::deletePlayers();
      break;
    case RunMode::Door:
    case RunMode::Config:
      break;
  }
  od::od_exit(0, false);
}

// True for a name that is empty or only blanks. (Comparing with a string of fifteen blanks, as
// the name test has been, would let a name of sixteen blanks in.)
bool isBlankName(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

[[noreturn]] void runDoorMode() {
  setServingCaller(true);
  od::od_control.disableLocalNamePrompt = true;
  runStartUp(StartUpFor::Caller);
  removeGhostPresenceFiles();
  league::readLeagueConfig();
  league::checkOwnKeyPair();

  if (od::od_control.forceLocal) {
    od::od_clr_scr();
    od::_od_printf("\n\r\n\r`cyan`Running `bright cyan`%s`cyan` in LOCAL mode.\n\r\n\r", identity::kProgramName);
    od::_od_printf("`cyan`Please enter your name: `bright cyan`");
    char name[36];
    od::od_input_text(name, 35);
    od::od_control.userName = name;
    if (isBlankName(od::od_control.userName)) od::od_exit(0, false);
  }

  if (common::isNewDay()) {
    od::_od_printf("Please wait, doing daily maintenance...\n\r");
    maintenance::advanceDayWhenDue();
  }

  players::login();
  writePresenceFile();
  messages::readMessages();
  runAnswerbackTest();
  menus::mainMenu();
  od::od_exit(0, false);
}

}  // namespace

bool binkleyFlag() { return g_runChoice.binkley; }

}  // namespace door

int runDoor(const std::vector<std::string>& args) {
  using namespace door;
  od::od_control.progName = identity::kProgramName;
  od::od_control.progVersion = identity::kProgramVersion;
  od::od_control.progCopyright = identity::kNotice;
  platform::setDoorDir("");
  od::od_control.configFile = configFileName();

  // An empty command line shows the kit's list of options, which ends the run.
  od::od_parse_cmd_line(args.empty() ? std::vector<std::string>{"/?"} : args);
  platform::setDoorDir(od::od_control.doorDir);
  // Without -N the node comes from the drop file; the start-up names the log again then.
  od::od_control.logFile = logFileName(od::od_control.node > 0 ? od::od_control.node : 1);

  makeExchangeDirectories();
  std::string fromBbs = platform::doorPath("FROMBBS.DAT");
  if (platform::fileExists(fromBbs)) platform::removeFile(fromBbs);

  g_runChoice = chooseRunMode(args);
  league::leagueInfo.binkley = g_runChoice.binkley;
  if (g_runChoice.mode == RunMode::Door) runDoorMode();
  runBatchMode(g_runChoice.mode);
}
