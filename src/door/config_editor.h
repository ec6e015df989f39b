// The sysop's full-screen editor of the door configuration file (the CONFIG run mode): a lettered
// menu on the local console, a sub-menu of Inter-BBS netmail options, and ZAB_KS.CFG written
// anew in its fixed line order when the sysop leaves and agrees to save.
#pragma once

namespace door {

// Starts the kit on the local console and runs the menus; returns when the sysop quits.
void runConfigEditor();

}  // namespace door
