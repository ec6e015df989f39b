// The points where a test may end the run with SIGKILL, one after each file operation of the
// day advance, to show that a kill landing anywhere in it leaves files that the next run takes
// up rightly: KESTROVA_KILL_AFTER_FILE_OP=k ends the run right after the k-th point passed
// (counted from 1). Without the variable a point does nothing.
#pragma once

namespace common {

void killPointPassed();

}  // namespace common
