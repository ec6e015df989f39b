#include "league/reset_marker.h"

#include "players/player_record.h"

namespace league {

std::string resetMarkerBytes() {
  std::uint8_t bytes[6];
  for (int i = 0; i < 3; ++i) putInt16(bytes + 2 * i, kResetMarker[i]);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool holdsResetMarker(std::string_view bytes) {
  if (bytes.size() < 6) return false;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (int i = 0; i < 3; ++i)
    if (getInt16(raw + 2 * i) != kResetMarker[i]) return false;
  return true;
}

}  // namespace league
