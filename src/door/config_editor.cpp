// HOOK: this operation is not built yet; the run mode that calls it only writes its log line.
#include "door/config_editor.h"

namespace door {

void runConfigEditor() {}

}  // namespace door
