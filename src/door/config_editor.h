// The sysop's full-screen editor of the door configuration file (the CONFIG run mode).
#pragma once

namespace door {

void runConfigEditor();

}  // namespace door
