// Writing the caller's own record back while other nodes and batch runs share the player file.
//
// The caller's record is read at login and written back after each game and at exit. In between,
// the sysop may delete the player (DELETE) or the tournament may end and start afresh, so the
// place the record came from may now hold no one or someone else. The write-back therefore
// checks, under the same exclusive hold as the write, that the place still holds this caller.
// Two nodes serving the same caller at once each write their whole record: the later one wins.
#pragma once

#include "players/player_record.h"

namespace players {

// True when the stored record is still the caller's: not deleted, and the same BBS name for
// the caller (case ignored).
bool holdsSamePlayer(const PlayerRecord& stored, const PlayerRecord& caller);
// Writes currentPlayer at currentPlayer.recordNo when that place still holds the caller. When it
// does not, nothing is written, the refusal is logged and the caller's record is no longer saved
// for the rest of the visit (noPlayer is set). True when the record was written.
bool saveCurrentPlayer();

}  // namespace players
