// The play item: title, instructions, the daily limit, a saved game or a new deal, one game
// after another, and the tournament's bookkeeping of every finished game.
#include "game/tournament_play.h"

#include <cstdio>

#include "common/identity.h"
#include "common/settings.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "game/moves.h"
#include "game/play_one_game.h"
#include "game/win_ratio.h"
#include "players/current_player.h"
#include "players/player_file.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace game {
namespace {

bool overDailyLimit(const PlayerRecord& player) {
  std::int16_t limit = doorSettings.maxGamesPerDay;
  return limit != -1 && player.gamesToday > limit;
}

// A saved game that came in a record from elsewhere may hold anything; one that is not a sound
// deck is put aside and the player gets a new deal instead. So is one with every card home:
// no move could be made on it, so the game could only be forfeited.
void offerSavedGame(PlayerRecord& player) {
  if (player.savedGame != 1) return;
  if (!boardIsSound(player.board) || allCardsHome(player.board)) {
    screens::askChoice("Your saved game is damaged and can not be continued.",
                       "A new game will be dealt.  Press any key to continue", "ANY", 0);
    player.savedGame = 0;
    return;
  }
  int answer = screens::askChoice(
      "Do you wish to continue your saved game (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?", "", "YN\n\r", 0);
  if (answer == 'N') player.savedGame = 0;
}

}  // namespace

int askInstructions() {
  int answer = screens::askChoice(
      "Do you need instructions (`bright cyan`y`cyan`/`bright cyan`N`cyan`) or `bright red`Q`cyan`)uit?", "",
      "YN\n\rQ", 0);
  if (answer == 'Q') return 1;
  if (answer == 'Y') {
    screens::showScreen(identity::kBaseName);
    screens::pressAnyKey();
  }
  return 0;
}

void playTournamentGames() {
  PlayerRecord& player = players::currentPlayer;
  screens::showKeysScreen();
  screens::showScreen("KESTTITL");
  if (askInstructions()) return;

  for (;;) {
    if (overDailyLimit(player)) {
      screens::askChoice("Sorry, you can not play again today.", "Come back tomorrow.  Press any key to continue.",
                         "ANY", 0);
      return;
    }
    ++player.gamesToday;
    offerSavedGame(player);
    drawBoard();
    int outcome = playOneGame();

    char text[160];
    if (outcome == Saved) {
      // The notice says the game is kept, so the record is written before it is shown.
      if (!players::saveCurrentPlayer()) {
        screens::askChoice("`bright red`Your game could not be saved.", "Please tell the sysop.  Press any key to continue",
                           "ANY", 0);
        return;
      }
      std::snprintf(text, sizeof text,
                    "You currently have a `bright cyan`%2d%%`cyan` Win Ratio and `bright cyan`$%lu`cyan`",
                    winRatio(player), static_cast<unsigned long>(player.wealth));
      screens::askChoice("Come back when you want to continue.", text, "ANY", 0);
      return;
    }
    if (outcome == Won) {
      ++player.gamesWon;
      player.wealth += 100;
      refreshBoard();
      std::snprintf(text, sizeof text, "Congratulations!  You won the game (`bright cyan`%2d%%`cyan` Win Ratio).",
                    winRatio(player));
    } else {
      std::snprintf(text, sizeof text, "To bad, you lost that game (`bright cyan`%2d%%`cyan` Win Ratio).",
                    winRatio(player));
    }
    player.savedGame = 0;
    int answer = screens::askChoice(
        text, "Do you wish to play another game (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?", "YN\n\r", 0);
    if (answer == 'N') return;
  }
}

}  // namespace game
