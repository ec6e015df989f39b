// The start-up sequence every run goes through, and the exit routine the kit calls on every exit.
#pragma once

namespace door {

// Hooks into the kit, random seed, od_init, status line, box characters, banner.
void runStartUp();
// The kit's before-exit callback: saves the logged-in player, removes the node files, frees the
// lists.
void exitRoutine();
// Door mode says so before its start-up: only a run that serves a caller on this node owns the
// node's files. A batch run (started by cron while a caller plays on node 1) leaves them alone.
void setServingCaller(bool serving);

}  // namespace door
