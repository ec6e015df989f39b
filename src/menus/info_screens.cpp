// The information sub-menu, the rules and about screens, and the goodbye.
#include "menus/info_screens.h"

#include <string>

#include "common/identity.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace menus {
namespace {

constexpr const char* kLeadProgrammer = "The Kestrova Developers";
constexpr const char* kArtwork = "The Kestrova Developers";

// The about screen puts its own full stop after the notice; a notice that ends in one already
// is shown without it, so the line does not end in two.
std::string noticeWithoutFullStop() {
  std::string notice = identity::kNotice;
  if (!notice.empty() && notice.back() == '.') notice.pop_back();
  return notice;
}

// The instructions: a sysop's ZAB_KS file for the caller's terminal first; when there is none,
// the instructions screen of the art libraries, which is where the shipped ones live.
void showInstructions() {
  od::od_clr_scr();
  od::_od_printf("`Bright Cyan`");
  const std::string path = platform::doorPath(identity::kBaseName);
  if (!od::od_send_file(path.c_str())) screens::showScreen(identity::kBaseName);
  screens::pressAnyKey();
}

void drawInformationMenu() {
  od::od_clr_scr();
  screens::showScreen("ZAB_KS_9");
  if (od::od_control.ansi) od::_od_printf("\n\r");
  od::_od_printf("     `bright cyan`I`bright blue`)nformation on %s\r\n", identity::kProgramName);
  od::_od_printf("     `bright cyan`L`bright blue`)ist Instructions\r\n");
  od::_od_printf("     `bright cyan`R`bright blue`)ules of the Tournament\r\n");
  od::_od_printf("\n\r     `bright red`Q`bright blue`)uit\r\n");
  od::_od_printf("\r\n     `Bright Yellow`Which [`bright white`Q`bright yellow`]: ``");
}

}  // namespace

void informationMenu() {
  for (;;) {
    drawInformationMenu();
    switch (od::od_get_answer("ILRTQ\r")) {
      case 'I':
        od::od_clr_scr();
        aboutScreen();
        screens::pressAnyKey();
        break;
      case 'L':
        showInstructions();
        break;
      case 'R':
        rulesScreen();
        break;
      default:  // Q, T or Enter
        return;
    }
  }
}

void rulesScreen() {
  od::od_clr_scr();
  screens::showScreen("ZAB_KS_7");
  if (od::od_control.ansi)
    od::_od_printf("\n\r\n\r");
  else
    od::_od_printf("`Bright cyan`The following are in effect for this Tournament:\n\r\n\r");
  od::_od_printf("`Cyan`\r\n          Tournament Length : `Bright Cyan`%d days", doorSettings.tournamentLength);
  od::_od_printf("`Cyan`\r\n          Current Day       : `Bright Cyan`%d", players::currentDay);
  od::_od_printf("`Cyan`\r\n          Maximum Games/Day : `Bright Cyan`%d", doorSettings.maxGamesPerDay);
  // The prompt's 25 blanks would run this line past column 80; it gets a line of its own.
  od::_od_printf("\r\n");
  screens::pressAnyKey();
}

void aboutScreen() {
  const std::string notice = noticeWithoutFullStop();
  od::od_clr_scr();
  od::_od_printf("`bright blue`");
  if (od::od_control.ansi || od::od_control.avatar || od::od_control.rip) {
    od::od_draw_box(5, 1, 75, 13);
    od::od_set_cursor(2, 7);
    od::_od_printf("`bright white`%s\n\r", identity::kProgramName);
    od::od_set_cursor(4, 7);
    od::_od_printf("`cyan`%s.\n\r", notice.c_str());
    od::od_set_cursor(7, 7);
    od::_od_printf("`bright cyan`Creation Team:\n\r");
    od::od_set_cursor(8, 7);
    od::_od_printf("`cyan`Lead Programmer:      `bright cyan`%s\n\r", kLeadProgrammer);
    od::od_set_cursor(9, 7);
    od::_od_printf("`cyan`Artwork:              `bright cyan`%s\n\r", kArtwork);
    od::od_set_cursor(11, 7);
    od::_od_printf("`cyan`Thank you to all the beta testers, users and friends.\n\r");
    od::od_set_cursor(15, 1);
  } else {
    od::_od_printf("`bright white`%s\n\r", identity::kProgramName);
    od::_od_printf("`cyan`%s.\n\r", notice.c_str());
    od::_od_printf("\n\r");
    od::_od_printf("`bright cyan`Creation Team:\n\r");
    od::_od_printf("`cyan`Lead Programmer:      `bright cyan`%s\n\r", kLeadProgrammer);
    od::_od_printf("`cyan`Artwork:              `bright cyan`%s\n\r", kArtwork);
    od::_od_printf("\n\r");
    od::_od_printf("`cyan`Thank you to all the beta testers, users and friends.\n\r");
    od::_od_printf("\n\r\n\r");
  }
}

void goodbyeScreen() {
  od::od_clr_scr();
  screens::showScreen("ZAB_KS_8");
  if (od::od_control.ansi || od::od_control.rip) {
    od::od_set_cursor(10, 1);  // the first column: the kit counts columns from 1
    screens::pressAnyKey();
  } else {
    od::_od_printf("\n\r\n\r");
    od::od_sleep(3000);
  }
}

}  // namespace menus
