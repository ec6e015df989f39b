// The key loop of a game.
#include "game/play_one_game.h"

#include "doorkit/od.h"
#include "common/identity.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "game/cards.h"
#include "game/moves.h"
#include "game/rules.h"
#include "players/player_file.h"
#include "screens/prompts.h"
#include "screens/screen_show.h"

namespace game {
namespace {

void notice(const char* first, const char* second) { screens::askChoice(first, second, "ANY", 0); }

void showInstructions() {
  unsigned char* buffer = screens::sharedScreenBuffer();
  od::od_save_screen(buffer);
  screens::showKeysScreen();
  screens::showScreen(identity::kBaseName);
  screens::pressAnyKey();
  od::od_restore_screen(buffer);
}

// Carries out a complete selection, or refuses it with the notice of the rule it breaks.
void carryOut(char source, int card, char destination) {
  const CardBoard& board = players::currentPlayer.board;
  int target = cardAt(board, destination);
  if (isColumnPlace(destination)) {
    if (isColumnPlace(source) && moveRun(source, destination)) return;
    if (!canPlace(board, card, target, PlaceRule::Column)) {
      notice("ILLEGAL MOVE: You can only move a card into a column",
             "if it is empty, or if it is the opposite color and one smaller.");
    } else if (columnFull(board, columnIndex(destination))) {
      notice("ILLEGAL MOVE: A column can not hold more than 17 cards.", "Press any key to continue");
    } else {
      moveCard(source, destination);
    }
  } else if (isFreePlace(destination)) {
    if (canPlace(board, card, target, PlaceRule::FreeCell)) moveCard(source, destination);
    else notice("ILLEGAL MOVE: You can only move a card into a Free Cell", "if it is empty.  Press any key to continue");
  } else if (canPlace(board, card, target, PlaceRule::Home)) {
    moveCard(source, destination);
  } else {
    notice("ILLEGAL MOVE: All cards in a Home Cell must be the same", "suit and in order starting with an Ace.");
  }
}

}  // namespace

int playOneGame() {
  for (;;) {
    char source = 0;
    int sourceCard = 0;
    char destination = 0;
    while (destination == 0) {
      writeMoveLine(sourceCard ? source : '?');
      char key = keyToPlace(od::od_get_answer("12345678ASDFZXCV QRI"));
      if (key == ' ') {
        source = 0;
        sourceCard = 0;
      } else if (isColumnPlace(key) || isFreePlace(key) || (isHomePlace(key) && sourceCard)) {
        // An empty place chosen as source leaves the source open for the next key.
        if (sourceCard) {
          destination = key;
        } else {
          source = key;
          sourceCard = cardAt(players::currentPlayer.board, key);
        }
      } else if (isHomePlace(key)) {
        notice("ILLEGAL MOVE: You cannot move cards out of the Home Cells.\n\r", "Press any key to continue");
      } else if (key == 'I') {
        showInstructions();
      } else if (key == 'R') {
        // The caller asks because their screen no longer shows the board: all of it goes out.
        od::od_forget_screen();
        drawBoard();
      } else if (key == 'Q') {
        int answer = screens::askChoice(
            "`bright cyan`G`cyan`)o back to the game, `bright cyan`s`cyan`)ave or `bright cyan`f`cyan`)orfiet?", "",
            "SGF\n\r", 0);
        if (answer == 'F') return Lost;
        if (answer == 'S') return Saved;
      }
      // After a destination key the line would read the same again: it is only written (and sent)
      // when it changes.
      if (destination == 0) writeMoveLine(sourceCard ? source : '?');
    }
    carryOut(source, sourceCard, destination);
    autoMoveHome();
    refreshBoard();
    if (int outcome = checkGameEnd()) return outcome;
  }
}

}  // namespace game
