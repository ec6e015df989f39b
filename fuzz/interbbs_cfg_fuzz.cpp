// INTERBBS.CFG from the fuzzer's bytes, read as the door reads it at start-up. The first byte
// chooses this BBS's own address (some in the file's usual examples, one empty). What must hold:
// the read succeeds, never changes the file, builds a table whose addresses and names keep
// their fields, a host list of bounded length, no membership without an address of its own,
// and BBS names within their width for any number.
#include <climits>
#include <cstdint>
#include <string>

#include "common/league_config.h"
#include "common/settings.h"
#include "fuzz_check.h"
#include "support/door_harness.h"

namespace {

void reset() {
  doorSettings = DoorSettings{};
  league::leagueInfo = LeagueInfo{};
  league::ownNumber = 0;
  league::ownHostList.clear();
  league::useWagonWheel = false;
  league::checkForDupes = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DoorHarness door;
  static const char* const addresses[] = {"1:100/200", "1:100/2", "1:100/200.5", "", "2:5/7@fidonet", "x"};
  reset();
  std::string_view bytes = fuzz::bytesOf(data, size);
  if (!bytes.empty()) {
    doorSettings.thisBbsAddress = addresses[static_cast<unsigned char>(bytes[0]) % 6];
    bytes.remove_prefix(1);
  }
  const std::string file(bytes);
  door.writeFile("INTERBBS.CFG", file);
  FUZZ_CHECK(league::readLeagueConfig() == 0, "a readable file reads");
  FUZZ_CHECK(door.readFile("INTERBBS.CFG") == file, "reading changed INTERBBS.CFG");
  FUZZ_CHECK(league::ownHostList.size() <= 149, "host list bounded");
  for (const LeagueNode& node : league::leagueInfo.nodes) {
    FUZZ_CHECK(node.address.size() <= kAddressChars, "node address within its field");
    FUZZ_CHECK(node.name.size() <= 20, "node name within its field");
  }
  // The own number is any 16-bit number the file gives (a negative one too); without an
  // address of its own this BBS is no member.
  if (doorSettings.thisBbsAddress.empty()) FUZZ_CHECK(league::ownNumber == 0, "no address, no member");
  for (int number : {0, 1, -1, 256, 32767, -32768, INT_MAX, INT_MIN, static_cast<int>(league::ownNumber)})
    FUZZ_CHECK(league::leagueBbsName(number).size() <= 40, "BBS name within its width");
  reset();
  return 0;
}
