// Writing, holding and clearing ONLINE.<node>.
#include "door/presence.h"

#include <cctype>

#include "doorkit/od.h"
#include "platform/descriptor_io.h"
#include "platform/dir_search.h"
#include "platform/locked_file.h"
#include "platform/paths.h"
#include "players/player_file.h"

namespace door {
namespace {

constexpr const char* kPresencePrefix = "ONLINE.";

// The descriptor that holds this session's presence file; -1 while it has none.
int g_presenceFd = -1;

bool isNodeNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string presenceFileName(int node) { return kPresencePrefix + std::to_string(node); }

void writePresenceFile() {
  if (g_presenceFd >= 0) platform::closeDescriptor(g_presenceFd);
  std::uint8_t record[kPlayerRecordSize];
  encodePlayerRecord(players::currentPlayer, record);
  // A presence file that cannot be written only hides this node from "who is on".
  g_presenceFd = platform::createHeldFile(platform::doorPath(presenceFileName(od::od_control.node)), record, 36);
}

void removePresenceFile() {
  // Let go first: on Windows the holder's own handle keeps the file from being deleted.
  if (g_presenceFd >= 0) platform::closeDescriptor(g_presenceFd);
  g_presenceFd = -1;
  platform::removeFile(platform::doorPath(presenceFileName(od::od_control.node)));
}

void removeGhostPresenceFiles() {
  const std::string prefix = kPresencePrefix;
  const std::string& dir = platform::doorDir();
  for (const std::string& name : platform::findMatchingFiles(dir.empty() ? "." : dir, prefix + "*")) {
    // Only ONLINE.<number>: the temporary names beside them, and any other file of the sysop's,
    // are not presence files.
    if (!isNodeNumber(name.substr(prefix.size()))) continue;
    if (platform::removeUnheldFile(platform::doorPath(name))) {
      od::od_log_write(("Removed " + name + ": its session ended without leaving the door").c_str());
    }
  }
}

}  // namespace door
