// The information sub-menu and its screens (about, instructions, tournament rules), and the
// goodbye screen shown when the caller quits the door.
#pragma once

namespace menus {

// Loops until the caller quits back to the main menu (Q, T or Enter).
void informationMenu();
// The tournament length, the current day and the daily limit, then a pause.
void rulesScreen();
// The program's name, notice and credits; the caller adds the pause.
void aboutScreen();
// The goodbye screen, then a pause (a key with graphics, three seconds without).
void goodbyeScreen();

}  // namespace menus
