// RoutingRecord: the 40-byte record that tells how long a packet travelled. It goes out as
// OUT\ZAB_KS_R.DAT, and ROUTEINF.DAT keeps the last one from each league BBS at its number.
//
// Layout (offset, width), integers little-endian: createdDate 0/9 ("MM/DD/YY"), createdTime 9/9
// ("HH:MM:SS"), created 18/4, arrived 22/4, routingSeconds 26/4 (seconds since 1970), version
// 30/6, origin 36/2, reserved 38/2. Texts are byte fields: what follows a NUL travels unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kRoutingRecordSize = 40;
// ROUTEINF.DAT holds the records of league numbers 0 to 256.
constexpr int kRoutingTableRecords = 257;

struct RoutingRecord {
  char createdDate[9];
  char createdTime[9];
  std::int32_t created;
  std::int32_t arrived;         // set by the receiver
  std::int32_t routingSeconds;  // set by the receiver: arrived - created
  char version[6];
  std::int16_t origin;          // league number of the BBS that made the packet
  std::uint8_t reserved[2];
};

namespace league {

void encodeRoutingRecord(const RoutingRecord& record, std::uint8_t out[kRoutingRecordSize]);
RoutingRecord decodeRoutingRecord(const std::uint8_t in[kRoutingRecordSize]);

}  // namespace league
