// Writing ONLINE.<node>.
#include "door/presence.h"

#include <fcntl.h>
#include <unistd.h>

#include "doorkit/od.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "players/share_open.h"

namespace door {

std::string presenceFileName(int node) { return "ONLINE." + std::to_string(node); }

void writePresenceFile() {
  std::string path = platform::doorPath(presenceFileName(od::od_control.node));
  platform::removeFile(path);
  int fd = players::nopen(path, O_RDWR | O_CREAT);
  if (fd < 0) return;
  std::uint8_t record[kPlayerRecordSize];
  encodePlayerRecord(players::currentPlayer, record);
  ::lseek(fd, 0, SEEK_SET);
  ssize_t written = ::write(fd, record, 36);
  (void)written;  // a presence file that cannot be written only hides this node from "who is on"
  ::close(fd);
}

}  // namespace door
