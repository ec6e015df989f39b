// A PLAYER.DAT of one player, as the door writes it, for tests and benches that start the door
// with a player already enrolled.
#pragma once

#include <cstdint>
#include <string>

#include "players/player_record.h"

inline std::string onePlayerFile(const char* handle, const char* userName) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, handle);
  setRecordString(r.userName, sizeof r.userName, userName);
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(r, bytes);
  return std::string(reinterpret_cast<char*>(bytes), kPlayerRecordSize);
}
