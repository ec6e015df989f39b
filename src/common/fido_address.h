// FidoNet addresses: zone:net/node.point, as the league file and the door settings write them.
#pragma once

#include <cstdint>
#include <string_view>

struct FidoAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
};

namespace league {

// Tries "zone:net/node.point", "zone:net/node" (point 0) and "net/node" (zone and point 0), in
// this order; a form counts only when all its numbers are read. When none does, zone and point
// are 0 and net and node hold what the last form read from the start (0 when nothing). Each
// number is taken as scanf's %u takes it (blanks before it, a sign, digits) and kept in 16 bits.
FidoAddress parseAddress(std::string_view text);

}  // namespace league
