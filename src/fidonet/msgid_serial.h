// The serial numbers of the MSGID lines of this BBS's packed netmail. A serial must never come
// twice from one address: each is the clock's seconds, or one more than the last serial given
// when that is larger, so that many messages in one second, several runs at once and a clock
// set back all get new ones. The last serial given is kept in MSGID.DAT in the door directory
// (four bytes, little-endian), taken and written in one exclusive hold of the file.
#pragma once

#include <cstdint>
#include <optional>

namespace fidonet {

// The next serial; nullopt (logged) when MSGID.DAT cannot be read or written, and then no
// serial was given out.
std::optional<std::uint32_t> nextMsgidSerial();

}  // namespace fidonet
