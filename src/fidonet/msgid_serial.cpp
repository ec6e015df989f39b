// Giving out MSGID serials from the clock and MSGID.DAT.
#include "fidonet/msgid_serial.h"

#include <fcntl.h>

#include <string>

#include "common/share_open.h"
#include "doorkit/od.h"
#include "platform/clock.h"
#include "platform/descriptor_io.h"
#include "platform/file_moves.h"
#include "platform/paths.h"

namespace fidonet {

std::optional<std::uint32_t> nextMsgidSerial() {
  const std::string path = platform::doorPath("MSGID.DAT");
  const int fd = common::nopen(path, O_RDWR | O_CREAT);
  if (fd < 0) {
    od::od_log_write("ERROR: Cannot open MSGID.DAT");
    return std::nullopt;
  }
  std::uint8_t bytes[4] = {};
  std::uint32_t last = 0;
  // A new (empty) file has given no serial yet; any other size than four bytes is read as none.
  if (platform::descriptorSize(fd) == 4 && platform::readAt(fd, 0, bytes, sizeof bytes))
    last = static_cast<std::uint32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16)) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
  const auto now = static_cast<std::uint32_t>(platform::clock().nowSeconds());
  const std::uint32_t serial = now > last ? now : last + 1;
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(serial >> (8 * i));
  const bool written = platform::writeAt(fd, 0, bytes, sizeof bytes) && platform::truncateDescriptor(fd, 4);
  platform::closeDescriptor(fd);
  if (!written) {
    od::od_log_write("ERROR: Cannot write MSGID.DAT");
    return std::nullopt;
  }
  return serial;
}

}  // namespace fidonet
