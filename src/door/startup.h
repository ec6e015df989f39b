// The start-up sequence every run goes through, and the exit routine the kit calls on every exit.
#pragma once

namespace door {

// Who the run is for. A batch run started from cron or a mailer's event has no one reading its
// banner: it skips the banner's pause when standard output is not a terminal, and keeps it when
// the sysop runs it at the console.
enum class StartUpFor { Caller, Batch };

// Hooks into the kit, random seed, od_init, status line, box characters, banner.
void runStartUp(StartUpFor run);
// The status-line text and the door's box characters (single lines top and left, double lines
// bottom and right); the configuration editor, which has no start-up of its own, sets them too.
void setStatusLineAndBoxes();
// The kit's before-exit callback: saves the logged-in player, removes the node files, frees the
// lists.
void exitRoutine();
// Door mode says so before its start-up: only a run that serves a caller on this node owns the
// node's files. A batch run (started by cron while a caller plays on node 1) leaves them alone.
void setServingCaller(bool serving);

}  // namespace door
