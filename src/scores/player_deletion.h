// The sysop's player deletion (the DELETE run mode).
#pragma once

namespace scores {

void deletePlayers();

}  // namespace scores
