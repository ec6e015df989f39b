// PLAYER.DAT and CURRENT.DAY from the fuzzer's bytes, read as every part of the door reads
// them: the record codec, the player list in each order, records by any number, the day. What
// must hold: every record image decodes and encodes back to the same bytes; the list holds
// exactly the whole live records with terminated strings; a whole record reads back as stored,
// a record past the end leaves the buffer alone, a negative number is refused; the day is the
// file's first two bytes; reading never changes either file.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "common/settings.h"
#include "fuzz_check.h"
#include "players/player_file.h"
#include "players/player_record.h"
#include "support/door_harness.h"

namespace {

constexpr std::size_t kRecord = kPlayerRecordSize;

std::string imageOf(const PlayerRecord& r) {
  std::uint8_t bytes[kRecord];
  encodePlayerRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), kRecord);
}

bool terminated(const char* field, std::size_t size) { return strnlen(field, size) < size; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t dayKind = in.ConsumeIntegral<std::uint8_t>();
  const bool hasDay = dayKind % 8 != 0;
  const std::string day = in.ConsumeBytesAsString(dayKind % 6);
  const std::string file = in.ConsumeRemainingBytesAsString();

  static DoorHarness door;
  std::remove(door.path("CURRENT.DAY").c_str());
  door.writeFile("PLAYER.DAT", file);
  if (hasDay) door.writeFile("CURRENT.DAY", day);

  std::set<int> live;
  for (std::size_t at = 0; at + kRecord <= file.size(); at += kRecord) {
    const auto* image = reinterpret_cast<const std::uint8_t*>(file.data() + at);
    FUZZ_CHECK(imageOf(decodePlayerRecord(image)) == file.substr(at, kRecord), "a record round trip gives back every byte");
    if (!isDeletedHandle(file.data() + at, 21)) live.insert(static_cast<int>(at / kRecord));
  }
  const int expectedDay = !hasDay ? 0
                          : day.size() >= 2
                              ? static_cast<std::int16_t>(static_cast<unsigned char>(day[0]) |
                                                          static_cast<unsigned char>(day[1]) << 8)
                              : 99;  // a torn day file leaves the day as it was

  for (int order : {players::kOrderWealth, players::kOrderHomeBbs, -1}) {
    players::currentDay = 99;
    FUZZ_CHECK(door.run([&] { players::loadPlayerList(order); }) == -1, "loading the list never ends the door");
    std::set<int> loaded;
    for (const PlayerListEntry& e : players::playerList) {
      loaded.insert(e.recordNo);
      FUZZ_CHECK(terminated(e.handle, sizeof e.handle) && terminated(e.userName, sizeof e.userName),
                 "list strings are terminated");
    }
    FUZZ_CHECK(loaded == live && players::playerList.size() == live.size(), "the list is the whole live records");
    FUZZ_CHECK(players::currentDay == expectedDay, "the day is the file's first two bytes");
  }

  const int records = static_cast<int>(file.size() / kRecord);
  for (int number : {0, records - 1, records, records + 1, -1, INT_MIN, INT_MAX, 40000}) {
    PlayerRecord r = emptyPlayerRecord();
    std::memset(r.reserved, 0x5A, sizeof r.reserved);
    int result = 0;
    FUZZ_CHECK(door.run([&] { result = players::readPlayerRecord(r, number, players::kPlayerFile); }) == -1,
               "reading a record never ends the door");
    if (number < 0) {
      FUZZ_CHECK(result == -1, "a negative record number is refused");
      continue;
    }
    FUZZ_CHECK(result == 0, "a record number past the end is no failure");
    if (number < records) {
      FUZZ_CHECK(imageOf(r) == file.substr(static_cast<std::size_t>(number) * kRecord, kRecord), "read as stored");
    } else if (static_cast<std::size_t>(number) * kRecord >= file.size()) {
      FUZZ_CHECK(r.reserved[0] == 0x5A, "a record past the end leaves the buffer alone");
    }
  }
  FUZZ_CHECK(door.readFile("PLAYER.DAT") == file, "reading changed PLAYER.DAT");
  FUZZ_CHECK(!hasDay || door.readFile("CURRENT.DAY") == day, "reading changed CURRENT.DAY");
  players::freePlayerList();
  players::currentDay = 0;
  return 0;
}
