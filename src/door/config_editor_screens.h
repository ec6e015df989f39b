// The configuration editor's screens: the lettered main menu, the Inter-BBS netmail sub-menu,
// the input box every typed value is asked in, and the closing "Save any changes" question.
#pragma once

#include <functional>
#include <string>

#include "door/config_editor_values.h"

namespace door {

// Writes the values away; returns "" when they were saved, else why not (shown to the sysop,
// who is then back on the menu with the values as they were typed).
using SaveConfigValues = std::function<std::string(const ConfigValues&)>;

// The menus until the sysop quits with Q: saved unless the answer to "Save any changes" is N.
void editConfigValues(ConfigValues& values, const SaveConfigValues& save);

}  // namespace door
