// The main menu loop. Waiting messages are shown before every redraw, so a message that arrived
// while the caller sat in a listing appears when they come back. The player's record is written
// after every visit to the game, so a caller who drops carrier afterwards loses nothing.
#include "menus/main_menu.h"

#include "common/identity.h"
#include "doorkit/od.h"
#include "game/tournament_play.h"
#include "menus/info_screens.h"
#include "messages/message_composer.h"
#include "messages/message_reader.h"
#include "players/current_player.h"
#include "players/player_file.h"
#include "scores/listings.h"
#include "screens/displayable.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace menus {
namespace {

void drawMainMenu() {
  od::od_clr_scr();
  screens::showScreen("ZAB_KS_1");
  // The menu text goes over the top of an ANSI screen; other callers get it below the screen.
  if (od::od_control.ansi) od::od_set_cursor(1, 1);
  od::_od_printf("`CYAN`%s\r\n", identity::kNotice);
  od::_od_printf("`Cyan`%s\r\n\n\r", identity::kProgramName);
  od::_od_printf("     `bright cyan`C`bright blue`)ompeting BBSs\r\n");
  od::_od_printf("     `bright cyan`I`bright blue`)nformation and Instructions\r\n");
  od::_od_printf("     `bright cyan`P`bright blue`)lay the Game\r\n");
  od::_od_printf("     `bright cyan`L`bright blue`)ist Tournament Players\r\n");
  od::_od_printf("     `bright cyan`S`bright blue`)end a message\r\n");
  od::_od_printf("     `bright cyan`V`bright blue`)iew Scores\r\n");
  od::_od_printf("\n\r     `bright red`Q`bright blue`)uit to `bright cyan`%s\r\n",
                 screens::displayable(od::od_control.systemName).c_str());
  od::_od_printf("\r\n     `Bright Yellow`Which: ``");
}

void playGame() {
  od::od_clr_scr();
  game::playTournamentGames();
  players::saveCurrentPlayer();
}

}  // namespace

void mainMenu() {
  od::od_clr_scr();
  od::_od_printf("`Cyan`%s\r\n", identity::kProgramName);
  od::_od_printf("`CYAN`%s\r\n", identity::kNotice);

  for (;;) {
    if (messages::callOfEndedTournament()) {
      // Nothing of this call's can be kept or sent any more: it ends here, as a Q)uit would.
      goodbyeScreen();
      return;
    }
    messages::readMessages();
    drawMainMenu();
    // R, T, | and ! are accepted and only redraw the menu.
    switch (od::od_get_answer("CILPRSTVQ|!")) {
      case 'C':
        scores::listCompetingBbs();
        screens::pressAnyKey();
        break;
      case 'I':
        informationMenu();
        break;
      case 'P':
        playGame();
        break;
      case 'L':
        scores::listPlayers(scores::kAllPlayers);
        screens::pressAnyKey();
        break;
      case 'S':
        messages::sendMessage(messages::kNewMessage);
        break;
      case 'V':
        scores::showScoresMenu();
        break;
      case 'Q':
        goodbyeScreen();
        return;
      default:
        // A repaint the caller asked for: their screen may show anything by now.
        od::od_forget_screen();
        break;
    }
  }
}

}  // namespace menus
