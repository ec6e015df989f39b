// The main menu: the caller's whole visit after login, from the game to the score views, the
// messages and the information screens, until Quit.
#pragma once

namespace menus {

// Loops until the caller quits, then shows the goodbye screen and returns.
void mainMenu();

}  // namespace menus
