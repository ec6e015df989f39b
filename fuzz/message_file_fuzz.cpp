// A player's message file (<recordNo>.MSG) from the fuzzer's bytes: the record scanner, then
// the caller reading it with the fuzzer's keys, replies included. What must hold: every record
// keeps its body within the buffer and the data and the scan always moves on; an undamaged
// record encodes back to its own bytes; reading never ends the door but by the caller hanging
// up; whatever the caller did, the reading copy left holds exactly the messages not yet shown
// (a tail of the file at a record boundary) and every message file written holds whole records.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "common/league_config.h"
#include "fuzz_check.h"
#include "messages/message_reader.h"
#include "messages/message_record.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "players/player_record.h"
#include "support/door_harness.h"

namespace {

using namespace messages;

// The record boundaries of a message file, and the check of every record on the way.
std::set<std::size_t> scanAll(std::string_view data, bool& whole) {
  std::set<std::size_t> starts{0};
  whole = true;
  StoredMessageView m;
  for (std::size_t at = 0; scanStoredMessage(data, at, m); at = m.next) {
    FUZZ_CHECK(m.next > at && m.next <= data.size(), "the scan moves on and stays in the data");
    FUZZ_CHECK(m.body.size() <= kMessageBodySize, "a body fits the buffer");
    FUZZ_CHECK(m.body.empty() || (m.body.data() >= data.data() && m.body.data() + m.body.size() <= data.data() + data.size()),
               "a body lies within the data");
    if (!m.damaged) {
      FUZZ_CHECK(encodeStoredMessage(m.header, m.body) == data.substr(at, m.next - at),
                 "an undamaged record encodes back to its bytes");
    }
    whole = whole && !m.damaged;
    starts.insert(m.next);
  }
  return starts;
}

PlayerRecord player(const char* handle, const char* name, int recordNo) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, handle);
  setRecordString(r.userName, sizeof r.userName, name);
  r.recordNo = static_cast<std::int16_t>(recordNo);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool ansi = in.ConsumeBool();
  const std::string keys = in.ConsumeRandomLengthString(40);
  const std::string file = in.ConsumeRemainingBytesAsString();

  bool whole = false;
  const std::set<std::size_t> starts = scanAll(file, whole);

  CallerOptions caller;
  caller.ansi = ansi;
  DoorHarness door(caller);
  league::ownNumber = 0;
  league::leagueInfo = LeagueInfo{};
  // Two players: Annie (record 0), who may be replied to, and the caller Bea (record 1).
  std::string players;
  for (const PlayerRecord& r : {player("Annie", "Annie A", 0), player("Bea", "Bea B", 1)}) {
    std::uint8_t image[kPlayerRecordSize];
    encodePlayerRecord(r, image);
    players.append(reinterpret_cast<char*>(image), kPlayerRecordSize);
  }
  door.writeFile("PLAYER.DAT", players);
  players::currentPlayer = player("Bea", "Bea B", 1);
  door.writeFile("1.MSG", file);
  door.keys(keys);

  const int level = door.run([] { messages::readMessages(); });
  FUZZ_CHECK(level == -1 || level == 0, "reading ends only by returning or by the hang-up");

  const std::string copy = door.readFile("1.TMP");
  const bool copyLeft = std::filesystem::exists(door.path("1.TMP"));
  if (copyLeft) {
    bool tail = false;
    for (std::size_t at : starts) tail = tail || (at < file.size() && file.compare(at, std::string::npos, copy) == 0);
    FUZZ_CHECK(tail, "the reading copy left is the unread tail of the file");
  }
  // Replies: Annie's file holds only whole records.
  if (std::filesystem::exists(door.path("0.MSG"))) {
    bool replies = false;
    scanAll(door.readFile("0.MSG"), replies);
    FUZZ_CHECK(replies, "a reply is a whole record");
  }
  FUZZ_CHECK(door.readFile("PLAYER.DAT") == players, "reading messages changes no player");
  players::freePlayerList();
  players::currentPlayer = emptyPlayerRecord();
  return 0;
}
