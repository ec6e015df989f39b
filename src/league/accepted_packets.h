// SIGNTIME.DAT: what this BBS has taken from each maker of signed packets, so that a packet is
// taken exactly once, even when the mailer delivers a maker's packets out of order.
//
// As IPsec keeps its anti-replay window over sequence numbers, this keeps one over signing times:
// for each maker, the latest time taken and every time taken in the window before it
// (kAcceptWindowMs, and at most kAcceptRemembered times). A packet in the window that was not
// taken yet is taken, even after a newer one; a packet taken before, or one older than the
// window, is refused. The line of this BBS itself holds the latest time it signed, so that its
// own times only grow.
//
// The file: one line per maker, its number and then its times, lowest first, in decimal. A file
// of the older form, one maker and one time per line, reads as it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace league {

// Two weeks: a partner's link down over a holiday, a hub off the net for days, a mailer that
// keeps a file back until the next poll; a packet older than that has been made again since
// (every day's packet carries a BBS's players anew), so refusing it loses no player.
constexpr std::int64_t kAcceptWindowMs = 14LL * 24 * 60 * 60 * 1000;
// A maker makes a packet a day and a few more for messages; this bounds the file should it
// sign far more.
constexpr std::size_t kAcceptRemembered = 1000;

enum class Acceptance { Taken, SeenBefore, OlderThanWindow };

// Takes madeAt from maker into the window (and stores it) when it is new there.
Acceptance acceptPacketTime(int maker, std::int64_t madeAt);
// The latest time taken from maker (this BBS's own: the latest it signed); 0 when none.
std::int64_t lastAcceptedTime(int maker);
// Records a time this BBS signed its own packet at.
void recordOwnSigningTime(int maker, std::int64_t madeAt);

}  // namespace league
