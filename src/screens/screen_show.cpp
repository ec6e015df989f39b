// Named screens: a screen file of the door directory in the richest form the caller's terminal
// understands (RIP, then ANSI, then ASCII), else the screen of that name in the art library of
// that form. A sysop overrides one shipped screen by dropping a file of its name beside the door.
#include "screens/screen_show.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "common/identity.h"
#include "doorkit/od.h"
#include "platform/paths.h"
#include "common/share_open.h"
#include "screens/art_library.h"

namespace screens {
namespace {

// The longest path a screen or library may have; a longer one is not looked at.
constexpr std::size_t kMaxPath = 127;

const char* extension(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::Rip: return "RIP";
    case ScreenKind::Ansi: return "ANS";
    case ScreenKind::Ascii: break;
  }
  return "ASC";
}

// The existing file of that name in the door directory, found without regard to case; "" when
// there is none, when it is no plain file, or when its path is too long.
std::string findDoorFile(const std::string& name) {
  if (platform::doorPath(name).size() > kMaxPath) return "";
  std::string found = platform::findFileNoCase(platform::doorDir(), name);
  if (found.empty() || platform::directoryExists(found)) return "";
  return found;
}

// Sends the screen file name.EXT when there is one.
bool sendScreenFile(const char* name, ScreenKind kind) {
  std::string path = findDoorFile(std::string(name) + "." + extension(kind));
  return !path.empty() && od::od_send_file(path.c_str()) != 0;
}

// ZAB_RIP.ART and its kin: the first four characters of the program file name, the kind, ".ART".
std::string libraryName(ScreenKind kind) {
  return std::string(identity::kProgramFile).substr(0, 4) + extension(kind) + ".ART";
}

// Sends the lines of the screen that starts after the reader's position, until the next name line,
// the end of the file, or kSkipKey from the caller (taken). Any other key stays for the question
// that follows the screen: a caller who types ahead (during the terminal's probe at the start of
// a call, or the credits) answers it that way, and sees the whole screen meanwhile.
void sendLibraryScreen(art::LineReader& reader, ScreenKind kind) {
  std::string line, ignored;
  for (art::LineStatus status; (status = reader.next(line)) != art::LineStatus::End;) {
    if (status != art::LineStatus::Line) continue;  // a damaged line carries nothing
    if (art::isNameLine(line, ignored)) return;
    std::optional<std::string> text = art::pieceText(line);
    if (!text) continue;
    od::od_disp_emu(text->c_str(), true);
    if (kind == ScreenKind::Ascii) od::od_disp_emu("\r\n", true);
    if (od::od_peek_key() == kSkipKey) {
      od::od_get_key(false);
      return;
    }
  }
}

}  // namespace

int showFromLibrary(const char* name, ScreenKind kind) {
  std::string path = findDoorFile(libraryName(kind));
  if (path.empty()) return 0;
  std::FILE* library = common::openStreamRetry(path, "rt", common::Share::DenyWrite);
  if (!library) return 0;
  std::rewind(library);

  art::LineReader reader(library);
  std::string line, storedName;
  int shown = 0;
  for (art::LineStatus status; (status = reader.next(line)) != art::LineStatus::End;) {
    if (status != art::LineStatus::Line || !art::isNameLine(line, storedName)) continue;
    if (!storedName.empty() && strcasecmp(storedName.c_str(), name) == 0) {
      sendLibraryScreen(reader, kind);
      shown = 1;
      break;
    }
  }
  std::fclose(library);
  return shown;
}

int showScreen(const char* name) {
  if (!name || std::strlen(name) > art::kMaxScreenName) return 0;
  int shown = 0;
  if (od::od_control.rip && (sendScreenFile(name, ScreenKind::Rip) || showFromLibrary(name, ScreenKind::Rip)))
    shown = 1;
  if (!shown && od::od_control.ansi &&
      (sendScreenFile(name, ScreenKind::Ansi) || showFromLibrary(name, ScreenKind::Ansi)))
    shown = 1;
  if (shown) return shown;
  return sendScreenFile(name, ScreenKind::Ascii) || showFromLibrary(name, ScreenKind::Ascii) ? 1 : 0;
}

void unscrambleLine(char* buffer) { art::unscrambleInPlace(buffer); }

}  // namespace screens
