// Encoding the routing record field by field.
#include "league/routing_record.h"

#include <cstring>

namespace league {
namespace {

void put32(std::uint8_t* out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t get32(const std::uint8_t* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

void encodeRoutingRecord(const RoutingRecord& record, std::uint8_t out[kRoutingRecordSize]) {
  std::memcpy(out + 0, record.createdDate, 9);
  std::memcpy(out + 9, record.createdTime, 9);
  put32(out + 18, record.created);
  put32(out + 22, record.arrived);
  put32(out + 26, record.routingSeconds);
  std::memcpy(out + 30, record.version, 6);
  const auto origin = static_cast<std::uint16_t>(record.origin);
  out[36] = static_cast<std::uint8_t>(origin & 0xFF);
  out[37] = static_cast<std::uint8_t>(origin >> 8);
  std::memcpy(out + 38, record.reserved, 2);
}

RoutingRecord decodeRoutingRecord(const std::uint8_t in[kRoutingRecordSize]) {
  RoutingRecord record{};
  std::memcpy(record.createdDate, in + 0, 9);
  std::memcpy(record.createdTime, in + 9, 9);
  record.created = get32(in + 18);
  record.arrived = get32(in + 22);
  record.routingSeconds = get32(in + 26);
  std::memcpy(record.version, in + 30, 6);
  record.origin = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[36] | (in[37] << 8)));
  std::memcpy(record.reserved, in + 38, 2);
  return record;
}

}  // namespace league
