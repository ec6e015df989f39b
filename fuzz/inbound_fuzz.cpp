// A league packet whose exchange files come from the fuzzer's bytes (players ZAB_KS_P.DAT,
// routing record ZAB_KS_R.DAT, this BBS's messages ZAB_KS_M.3, the forced-reset marker
// ZAB_KS_N.DAT and FROMBBS.DAT), packed as a partner packs it and taken in by the inbound
// processing of BBS 3 of a five-BBS league, forwarding included. What must hold: the door goes
// on; PLAYER.DAT holds whole records and, without a reset, loses none; ROUTEINF.DAT is whole; every message file, the players'
// and the outbound ones, holds only whole records.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "league/inbound.h"
#include "league/league_door.h"
#include "league/routing_record.h"
#include "messages/message_record.h"
#include "platform/archive.h"

namespace fs = std::filesystem;

namespace {

bool wholeStored(const std::string& data) {
  messages::StoredMessageView m;
  for (std::size_t at = 0; messages::scanStoredMessage(data, at, m); at = m.next)
    if (m.damaged) return false;
  return true;
}

bool wholeOutbound(const std::string& data) {
  messages::OutboundMessageView m;
  for (std::size_t at = 0; messages::scanOutboundMessage(data, at, m); at = m.message.next)
    if (m.message.damaged) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  LeagueDoor league;
  DoorHarness& door = league.door;
  door.terminal().setHangUpWhenEmpty(false);
  // Two players of this BBS and one of BBS 5 before the packet.
  std::string players;
  const PlayerRecord before[] = {LeagueDoor::player("Local", "Local One", 3, 1, 10),
                                 LeagueDoor::player("Other", "Other Two", 3, 2, 20),
                                 LeagueDoor::player("Far", "Far Away", 5, 2, 30)};
  for (int i = 0; i < 3; ++i) {
    PlayerRecord r = before[i];
    r.recordNo = static_cast<std::int16_t>(i);
    std::uint8_t image[kPlayerRecordSize];
    encodePlayerRecord(r, image);
    players.append(reinterpret_cast<char*>(image), kPlayerRecordSize);
  }
  door.writeFile("PLAYER.DAT", players);

  std::vector<platform::ArchiveEntry> entries;
  for (const char* name : {"ZAB_KS_P.DAT", "ZAB_KS_R.DAT", "ZAB_KS_M.3", "ZAB_KS_N.DAT", "FROMBBS.DAT"}) {
    if (!in.ConsumeBool()) continue;
    entries.push_back({name, in.ConsumeRandomLengthString(3000)});
  }
  if (entries.empty()) return 0;
  bool resetSent = false;  // a forced reset starts the tournament afresh, players removed
  for (const platform::ArchiveEntry& e : entries) resetSent = resetSent || e.name == "ZAB_KS_N.DAT";
  FUZZ_CHECK(platform::archiveAddEntries(door.path("inbound/KS000001.001"), entries), "the packet is written");

  const int level = door.run([] { league::processInbound(0); });
  FUZZ_CHECK(level == -1, "taking in a packet never ends the run");

  const std::string after = door.readFile("PLAYER.DAT");
  FUZZ_CHECK(after.size() % kPlayerRecordSize == 0, "PLAYER.DAT holds whole records");
  FUZZ_CHECK(resetSent || after.size() >= players.size(), "PLAYER.DAT loses no record");
  if (fs::exists(door.path("ROUTEINF.DAT")))
    FUZZ_CHECK(door.readFile("ROUTEINF.DAT").size() == kRoutingTableRecords * kRoutingRecordSize, "ROUTEINF.DAT whole");
  for (const fs::directory_entry& e : fs::directory_iterator(door.dir())) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".MSG") == 0)
      FUZZ_CHECK(wholeStored(door.readFile(name)), "a player's message file holds whole records: " + name);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(door.path("OUT"))) {
    const std::string name = e.path().filename().string();
    if (name.rfind("ZAB_KS_M.", 0) == 0)
      FUZZ_CHECK(wholeOutbound(door.readFile("OUT/" + name)), "an outbound message file holds whole records: " + name);
  }
  return 0;
}
