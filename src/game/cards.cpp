// Key and label translation between what the player types and the board's place names.
#include "game/cards.h"

namespace game {

char keyToPlace(char key) {
  switch (key) {
    case 'S': return 'B';
    case 'D': return 'C';
    case 'F': return 'D';
    case 'Z': return 'M';
    case 'X': return 'N';
    case 'C': return 'O';
    case 'V': return 'P';
    default: return key;
  }
}

char placeLabel(char place) {
  switch (place) {
    case 'B': return 'S';
    case 'C': return 'D';
    case 'D': return 'F';
    case 'M': return 'Z';
    case 'N': return 'X';
    case 'O': return 'C';
    case 'P': return 'V';
    default: return place;
  }
}

}  // namespace game
