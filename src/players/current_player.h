// Writing the caller's own record back while other nodes and batch runs share the player file.
//
// The caller's record is read at login and written back after each game and at exit. In between,
// the sysop may delete the player (DELETE) or the tournament may end and start afresh, so the
// place the record came from may now hold no one or someone else. The write-back therefore
// checks, under the same exclusive hold as the write, that the place still holds this caller,
// and that the player file is still the one the caller logged into: a reset removes the file,
// and the caller who enrols again on another node meanwhile starts a new one with a record of
// the same name at the same place, which an old record must not overwrite.
// Two nodes serving the same caller at once each write their whole record: the later one wins.
#pragma once

#include <string>

#include "platform/file_moves.h"
#include "players/player_record.h"

namespace players {

// The player file the caller's record was read from (or enrolled into) at login.
extern platform::FileMark loggedInFile;

// False once the player file is no longer the one of the login (the tournament was reset): the
// caller's record number then names a player of the new tournament, whose messages and record
// are not the caller's. True when no login was made in this run.
bool stillInTournamentOfLogin();
// "The tournament <caller's user name> logged into has ended": why nothing of the caller's (the
// record, messages) is written once the tournament was reset under them.
std::string tournamentEndedText();
// A reset found under the caller: logs tournamentEndedText() and what was not written, and the
// caller's record is no longer saved for the rest of the visit (noPlayer is set). Only the first
// finding of the visit is logged (true); later ones, and any once the record is no longer saved
// for another reason, log nothing (false).
bool noteTournamentEnded(const std::string& notWritten);
// True when the stored record is still the caller's: not deleted, and the same BBS name for
// the caller (case ignored).
bool holdsSamePlayer(const PlayerRecord& stored, const PlayerRecord& caller);
// Writes currentPlayer at currentPlayer.recordNo when that place still holds the caller, in the
// player file of the login. When it does not, nothing is written, the refusal is logged and the
// caller's record is no longer saved for the rest of the visit (noPlayer is set). True when the
// record was written. A player file that cannot be opened ends the run (error level 1).
bool saveCurrentPlayer();
// The same for the exit routine, which must go on whatever happens: a player file that cannot be
// opened sets unopenable, and a record that could not be written is logged with what it held.
bool saveCurrentPlayerAtExit(bool& unopenable);

}  // namespace players
