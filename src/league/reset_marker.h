// The forced-reset marker ZAB_KS_N.DAT: three int16 values, little-endian, that the coordinator
// sends to end the tournament on every member. Every BBS of a league uses the same triple; a
// file holding anything else has no effect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace league {

constexpr std::int16_t kResetMarker[3] = {0x534B, 0x5352, 0x0130};  // "KS", "RS", 1.30

// The marker's six bytes, as the file holds them.
std::string resetMarkerBytes();
// True when bytes begin with the marker.
bool holdsResetMarker(std::string_view bytes);

}  // namespace league
