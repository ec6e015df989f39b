// Writing ONLINE.<node>.
#include "door/presence.h"

#include <fcntl.h>

#include "doorkit/od.h"
#include "platform/descriptor_io.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "common/share_open.h"

namespace door {

std::string presenceFileName(int node) { return "ONLINE." + std::to_string(node); }

void writePresenceFile() {
  std::string path = platform::doorPath(presenceFileName(od::od_control.node));
  platform::removeFile(path);
  int fd = common::nopen(path, O_RDWR | O_CREAT);
  if (fd < 0) return;
  std::uint8_t record[kPlayerRecordSize];
  encodePlayerRecord(players::currentPlayer, record);
  // A presence file that cannot be written only hides this node from "who is on".
  platform::writeAt(fd, 0, record, 36);
  platform::closeDescriptor(fd);
}

}  // namespace door
