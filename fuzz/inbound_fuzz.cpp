// A league packet whose exchange files come from the fuzzer's bytes (players ZAB_KS_P.DAT,
// routing record ZAB_KS_R.DAT, this BBS's messages ZAB_KS_M.3, the forced-reset marker
// ZAB_KS_N.DAT and FROMBBS.DAT), packed as a partner packs it and taken in by the inbound
// processing of BBS 3 of a five-BBS league, forwarding included. What must hold: the door goes
// on; PLAYER.DAT holds whole records and, without a reset, loses none; the routing record is
// stored at its origin's place as it came (but for the receiver's two times), in a table that is
// whole, and nowhere else; the reset happens exactly when the marker file begins with the
// marker and the coordinator made the packet; the packet is passed on exactly when FROMBBS.DAT
// names a sender, and never back to the BBS it names; the exchange files are used up; entries
// of other names reach IN only as exchange files and the door directory only as the
// coordinator's files; every message file, the players' and the outbound ones, holds only
// whole records.
#include <fuzzer/FuzzedDataProvider.h>

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fidonet/netmail_message.h"
#include "fuzz_check.h"
#include "league/inbound.h"
#include "league/league_door.h"
#include "league/reset_marker.h"
#include "league/routing_record.h"
#include "messages/message_record.h"
#include "platform/archive.h"
#include "platform/dir_search.h"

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
  // Entries of any other name, as a packet made elsewhere may hold (a name of the five above,
  // in any case, would be a second copy of it: left out).
  bool extra = false;
  for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
    std::string name = in.ConsumeRandomLengthString(24);
    std::string bytes = in.ConsumeRandomLengthString(200);
    bool known = false;
    for (const char* fixed : {"ZAB_KS_P.DAT", "ZAB_KS_R.DAT", "ZAB_KS_M.3", "ZAB_KS_N.DAT", "FROMBBS.DAT"})
      known = known || strcasecmp(name.c_str(), fixed) == 0;
    if (known || name.empty()) continue;
    entries.push_back({name, bytes});
    extra = true;
  }
  if (entries.empty()) return 0;
  bool resetSent = false;  // a forced reset starts the tournament afresh, players removed
  for (const platform::ArchiveEntry& e : entries) resetSent = resetSent || e.name == "ZAB_KS_N.DAT";
  const bool packed = platform::archiveAddEntries(door.path("inbound/KS000001.001"), entries);
  FUZZ_CHECK(packed || extra, "the packet is written");
  if (!packed) return 0;  // a name no zip archive can hold

  std::string routing, marker, fromBbs;
  bool hasRouting = false, hasMarker = false, hasFromBbs = false;
  for (const platform::ArchiveEntry& e : entries) {
    if (e.name == "ZAB_KS_R.DAT") hasRouting = true, routing = e.bytes;
    if (e.name == "ZAB_KS_N.DAT") hasMarker = true, marker = e.bytes;
    if (e.name == "FROMBBS.DAT") hasFromBbs = true, fromBbs = e.bytes;
  }
  // The sender FROMBBS.DAT names: its first word, and the first member whose address holds it.
  std::string word;
  if (hasFromBbs) {
    std::size_t start = 0;
    while (start < fromBbs.size() && std::isspace(static_cast<unsigned char>(fromBbs[start]))) ++start;
    std::size_t end = start;
    while (end < fromBbs.size() && !std::isspace(static_cast<unsigned char>(fromBbs[end])) && end - start < 80) ++end;
    word = fromBbs.substr(start, end - start);
  }
  int origin = league::ownNumber;
  if (!word.empty())
    for (const LeagueNode& node : league::leagueInfo.nodes)
      if (node.address.find(word) != std::string::npos) {
        origin = node.number;
        break;
      }
  std::string markerBytes;
  for (std::int16_t v : league::kResetMarker) markerBytes += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  // Only a packet the coordinator made resets: the origin of its routing record, or else its
  // last hop.
  const int creator =
      hasRouting && routing.size() >= kRoutingRecordSize
          ? league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(routing.data())).origin
          : origin;
  const bool resetExpected = hasMarker && marker.compare(0, 6, markerBytes) == 0 && creator == 1;

  const int level = door.run([] { league::processInbound(); });
  FUZZ_CHECK(level == -1, "taking in a packet never ends the run");

  const std::string after = door.readFile("PLAYER.DAT");
  FUZZ_CHECK(after.size() % kPlayerRecordSize == 0, "PLAYER.DAT holds whole records");
  FUZZ_CHECK(resetSent || after.size() >= players.size(), "PLAYER.DAT loses no record");
  const std::string shown = door.sent();
  FUZZ_CHECK((shown.find("Forced reset message found") != std::string::npos) == resetExpected,
             "a reset exactly when the marker file begins with the marker");
  for (const char* used : {"IN/ZAB_KS_R.DAT", "IN/ZAB_KS_N.DAT", "IN/ZAB_KS_P.DAT", "inbound/KS000001.001"})
    FUZZ_CHECK(!fs::exists(door.path(used)), std::string("used up: ") + used);

  // The routing record at its origin's place, every other place as a new table holds it.
  const std::string table = door.readFile("ROUTEINF.DAT");
  int routedFrom = -1;
  if (hasRouting && routing.size() >= kRoutingRecordSize)
    routedFrom = league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(routing.data())).origin;
  if (routedFrom >= 0 && routedFrom < kRoutingTableRecords) {
    FUZZ_CHECK(table.size() == kRoutingTableRecords * kRoutingRecordSize, "ROUTEINF.DAT whole");
    for (int r = 0; r < kRoutingTableRecords; ++r) {
      const std::string stored = table.substr(static_cast<std::size_t>(r) * kRoutingRecordSize, kRoutingRecordSize);
      if (r != routedFrom) {
        FUZZ_CHECK(stored == std::string(kRoutingRecordSize, '0'), "a record stored at its origin's place only");
        continue;
      }
      // Bytes 22 to 29 are the receiver's: the time it arrived and how long it took.
      FUZZ_CHECK(stored.compare(0, 22, routing, 0, 22) == 0 && stored.compare(30, 10, routing, 30, 10) == 0,
                 "the routing record is stored as it came");
    }
  } else {
    FUZZ_CHECK(!fs::exists(door.path("ROUTEINF.DAT")), "a routing record cut short or from no member is not stored");
  }

  // Passed on exactly when a sender is named, never back to that sender.
  int sent = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(door.path("netmail"))) {
    const std::string bytes = door.readFile("netmail/" + e.path().filename().string());
    FUZZ_CHECK(bytes.size() >= kNetmailHeaderSize, "a netmail holds its header");
    const NetmailHeader header = fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    FUZZ_CHECK(header.destNode != origin || origin == league::ownNumber, "a packet never goes back to its sender");
    ++sent;
  }
  FUZZ_CHECK((sent > 0) == !word.empty(), "passed on exactly when FROMBBS.DAT names a sender");
  // Only the exchange files reach IN, and the door directory only the coordinator's files
  // beside the door's own.
  for (const fs::directory_entry& e : fs::directory_iterator(door.path("IN"))) {
    const std::string name = e.path().filename().string();
    FUZZ_CHECK(platform::matchesDosWildcard("ZAB_KS*.DAT", name) || platform::matchesDosWildcard("ZAB_KS*.3", name),
               "IN holds only exchange files: " + name);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(door.dir())) {
    const std::string name = e.path().filename().string();
    if (e.is_directory()) {
      FUZZ_CHECK(name == "IN" || name == "OUT" || name == "OUTBOUND" || name == "netmail" || name == "inbound",
                 "no folder made in the door directory: " + name);
      continue;
    }
    bool allowed = false;
    for (const char* own : {"PLAYER.DAT", "ROUTEINF.DAT", "FROMBBS.DAT", "INTERBBS.CFG", "PLAYINFO.DAT", "NEWDATA.DAT",
                            "ZAB1.LOG", "CURRENT.DAY"})
      allowed = allowed || name == own;
    allowed = allowed || platform::matchesDosWildcard("*.MSG", name) || platform::matchesDosWildcard("*.TMP", name) ||
              platform::matchesDosWildcard("ZAB_KS_M.*", name) || name == "ZAB_KS_D.DAT" ||
              // the bulletins of a tournament that a reset ended
              platform::matchesDosWildcard("LST15*.*", name) || platform::matchesDosWildcard("TOP15*.*", name);
    FUZZ_CHECK(allowed, "a packet wrote " + name + " into the door directory");
  }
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
