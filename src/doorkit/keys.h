// The kit's key input: the key buffer fed from the current terminal through the cursor-key
// decoder, and the time limits checked while the door waits for a key.
#pragma once

#include <string_view>

namespace od::kit {

class Terminal;

// How long the rest of a cursor-key sequence may take after its ESC before the ESC counts as
// the Escape key on its own.
constexpr int kEscapeWaitMs = 250;

// Starts the input side of a session: empty buffers, the call's clock started now. While the
// door waits for a key, no key for od_control.inactivitySeconds (0: no limit) or the caller's
// od_control.timeLeftMinutes used up ends the call, with a short notice. The sysop at the local
// console (forced-local runs: -L and batch modes) has neither limit.
void startInput();
// Back to no session: empty buffers.
void resetInput();
// One byte from the terminal within timeoutMs, the wait measured on platform::clock(): a
// terminal that comes back early with nothing has the rest of the wait passed on the clock.
int readByteOnClock(Terminal& terminal, int timeoutMs);
// Bytes the caller typed while the kit read the line for something else (the answers to the
// encoding probe): they become keys now, decoded in the session's encoding.
void typedMeanwhile(std::string_view bytes);

// True when a key has been typed that the door has not read yet (the rest of a paste).
bool keysWaiting();

}  // namespace od::kit
