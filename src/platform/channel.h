// A byte channel on a descriptor: the caller's line as a pipe, a pty or an inherited socket.
//
// Rules: a time-out or a signal arriving during a wait is "nothing yet", never a hang-up (the
// signal's flag is looked at by the main flow when the wait comes back). A hang-up is EOF or any
// other read error, and any write that cannot complete. Writes to a socket never raise SIGPIPE.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// readWithTimeout's answer when the far side is gone.
constexpr long kChannelHangUp = -1;

// Reads what has arrived on fd into buffer, waiting at most timeoutMs (negative: for ever).
// Returns the number of bytes read, 0 when nothing came in time, or kChannelHangUp.
long readWithTimeout(int fd, unsigned char* buffer, std::size_t size, int timeoutMs);
// True when a read would not wait: input has arrived or the line is gone.
bool inputWaiting(int fd);
// Sends every byte, with send() on a socket; waits up to 30 seconds for a full line to drain.
// False when the bytes could not all go out.
bool writeAll(int fd, std::string_view bytes, bool socket);
// True when fd is an open socket.
bool isSocket(int fd);
// Has a TCP socket send each write at once (TCP_NODELAY): otherwise a small write still waiting
// for its acknowledgement holds back the next one, and a screen sent just after a few bytes
// reaches the caller only when the far side's delayed acknowledgement comes (some 40 ms). On a
// socket that is not TCP nothing changes.
void sendWritesAtOnce(int fd);
// What a DOOR32.SYS socket handle that is no socket means. POSIX: the caller is on standard I/O
// after all (Linux BBS packages set to standard I/O write type 2 with a number of their own).
// Windows: nothing a BBS hands a door that way, so the handle is refused, as -H refuses one.
extern const bool kNonSocketDropHandleMeansStdio;

}  // namespace platform
