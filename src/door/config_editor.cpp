// The CONFIG run mode: the local console, the values of ZAB_KS.CFG, the menus, and the file
// written back whole.
//
// The file is replaced, never rewritten in place: the new text goes into a temporary file beside
// it that is then renamed over it. A node starting meanwhile reads either the old file or the
// new one, and a full disk or a killed run leaves the sysop's old file as it was.
#include "door/config_editor.h"

#include <cstring>
#include <string>

#include "common/share_open.h"
#include "door/config_editor_screens.h"
#include "door/config_editor_values.h"
#include "door/startup.h"
#include "doorkit/od.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace door {
namespace {

// The status-line setting that switches the kit's status line off.
constexpr int kStatusLineOff = 8;

// A file that cannot be read shows the defaults; that is no error.
ConfigValues loadConfigValues(const std::string& path) {
  std::string text;
  if (!platform::readRegularFile(path, text)) return ConfigValues{};
  return readConfigValues(text);
}

std::string saveConfigValues(const std::string& path, ConfigValues values) {
  // Lines the editor has no item for are taken from the file as it is now, so that what was
  // added by hand while the editor ran is not lost.
  std::string now;
  if (platform::readRegularFile(path, now)) values.otherLines = readConfigValues(now).otherLines;
  int error = 0;
  if (common::replaceFileRetrying(path, formatConfigFile(values), &error)) return "";
  std::string why = std::strerror(error);
  od::od_log_write(("Could not save " + od::od_control.configFile + ": " + why).c_str());
  return why;
}

}  // namespace

void runConfigEditor() {
  od::od_control.forceLocal = true;
  od::od_control.windowShowState = 1;
  od::od_init();
  od::od_set_statusline(kStatusLineOff);
  od::od_clr_scr();
  setStatusLineAndBoxes();

  const std::string path = platform::doorPath(od::od_control.configFile);
  ConfigValues values = loadConfigValues(path);
  editConfigValues(values, [&path](const ConfigValues& edited) { return saveConfigValues(path, edited); });
}

}  // namespace door
