// Login and enrolment: finding the caller's record by the name the BBS gives, refusing a name
// that belongs to a player of another league BBS, enrolling a new caller under a handle of their
// own; and the two lookups other steps use, the handle check and the player search.
#pragma once

#include "players/player_file.h"

namespace players {

// The player chosen by the last successful searchPlayer; deletion and message sending read it.
extern PlayerListEntry foundPlayer;

// Returns only with the caller's record in currentPlayer, written back to PLAYER.DAT, and
// noPlayer cleared. A refused caller, or one who declines to join, ends the run (level 0).
void login();
// 0 when the handle may be taken, -1 when it is blank, "Deleted" or used by a player here.
int checkHandle(const char* handle);
// Offers every player whose handle contains the text (case ignored); 0 when the caller took
// one (foundPlayer is filled), -1 when none was taken.
int searchPlayer(const char* text);

}  // namespace players
