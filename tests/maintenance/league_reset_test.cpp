// The league reset: the coordinator's marker sent at once after the waiting packets are taken
// in, a member's local reset after its question, and the reset without a league.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "league/league_door.h"
#include "league/reset_marker.h"
#include "league/routing_record.h"
#include "league/tournament_end.h"
#include "maintenance/league_reset.h"
#include "platform/archive.h"
#include "platform/archive_maker.h"

namespace fs = std::filesystem;

namespace {

using P = LeagueDoor;

// Flattens the 16-bit marker values low byte first, the order expected in the packet's file:
// 0x0102 would give the bytes 02 01. Masking after the shift keeps a negative value's high byte
// right.
std::string markerBytes() {
  std::string bytes;
  for (std::int16_t v : league::kResetMarker) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  return bytes;
}

// A league door whose local game is already under way, with one player and day 4, so a reset has
// something to remove. The address decides the role: 1:1/1 is the coordinator, 1:1/3 a member, and
// 9:9/9 belongs to no league.
struct ResetDoor {
  explicit ResetDoor(const std::string& address) : league(address) {
    league.door.writeFile("PLAYER.DAT", P::images({P::player("Ann", "Ann Smith", 1, 4, 500)}));
    // The length 2 is needed because a plain literal would stop at the zero byte and leave a
    // one-byte file.
    league.door.writeFile("CURRENT.DAY", std::string("\x04\x00", 2));
  }
  int reset(const std::string& keys) {
    // Keys are queued before the run, since the reset reads them while it runs; an empty string
    // leaves its question unanswered.
    league.door.keys(keys);
    return league.door.run([] { maintenance::resetLeague(); });
  }
  // All three signs must hold together: the player file gone, the day back to two zero bytes, and
  // the global tournament length set to the forced-reset value. The last is read from memory, so
  // call this before another door is built.
  bool wasReset() const {
    return !fs::exists(league.door.path("PLAYER.DAT")) &&
           league.door.readFile("CURRENT.DAY") == std::string("\x00\x00", 2) &&
           doorSettings.tournamentLength == league::kForcedReset;
  }
  LeagueDoor league;
};

TEST(LeagueReset, TheCoordinatorTakesInFirstThenSendsTheMarkerAndResets) {
  ResetDoor hub("1:1/1");
  // A packet from member 3 waits in the inbound directory.
  RoutingRecord r{};
  std::snprintf(r.version, sizeof r.version, "1.20");
  // The origin is the one field holding a 3, which makes it recognisable in the routing table
  // later.
  r.origin = 3;
  std::uint8_t routing[kRoutingRecordSize];
  league::encodeRoutingRecord(r, routing);
  // An ASSERT, because without a waiting packet the later checks on taking it in would have
  // nothing to test.
  ASSERT_TRUE(makeZip(hub.league.door.path("inbound/KS011111.001"),
                      {{"FROMBBS.DAT", "1:1/3\r\n"},
                       {"ZAB_KS_R.DAT", std::string(reinterpret_cast<char*>(routing), sizeof routing)}}));

  hub.reset("Y");
  EXPECT_TRUE(hub.wasReset());
  EXPECT_TRUE(hub.league.logged("Resetting the League"));
  EXPECT_TRUE(fs::is_empty(hub.league.door.path("inbound")));
  // Slot 3 starts at 3 * kRoutingRecordSize, and byte 36 within it holds the low byte of the
  // origin. A 3 there proves that the waiting packet was taken in and not merely deleted.
  EXPECT_EQ(hub.league.door.readFile("ROUTEINF.DAT").substr(3 * kRoutingRecordSize + 36, 1), "\x03");

  // One packet for the only partner, 3, carrying the marker and a routing record made by 1.
  const std::vector<std::string> copies = hub.league.files("OUTBOUND");
  // Stops here on a wrong count, since copies[0] is read next and must exist.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].substr(0, 4), "KS03");
  EXPECT_EQ(hub.league.files("netmail").size(), 1u);
  const std::string unpacked = hub.league.door.path("unpacked/");
  fs::create_directories(unpacked);
  platform::archiveExtract(hub.league.door.path("OUTBOUND/" + copies[0]), {"*.*"}, {}, unpacked);
  EXPECT_EQ(hub.league.door.readFile("unpacked/ZAB_KS_N.DAT"), markerBytes());
  const std::string made = hub.league.door.readFile("unpacked/ZAB_KS_R.DAT");
  // The decoder is handed a bare pointer, so the size has to be confirmed before it reads a whole
  // record.
  ASSERT_EQ(made.size(), kRoutingRecordSize);
  EXPECT_EQ(league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(made.data())).origin, 1);
  // The loose marker and routing files must not stay behind once packed. fs::is_empty throws on an
  // absent path, so the directory itself has to remain.
  EXPECT_TRUE(fs::is_empty(hub.league.door.path("OUT")));
}

// Runs six cases, a coordinator and a member each answering N, Enter or nothing. Each gets its own
// door, so files from one case cannot satisfy the next.
TEST(LeagueReset, AnyAnswerButYesChangesNothing) {
  for (const char* address : {"1:1/1", "1:1/3"}) {
    for (const char* keys : {"N", "\r", ""}) {
      SCOPED_TRACE(std::string(address) + " answering " + (keys[0] == '\r' ? "Enter" : keys));
      ResetDoor door(address);
      door.reset(keys);
      EXPECT_TRUE(fs::exists(door.league.door.path("PLAYER.DAT")));
      EXPECT_EQ(door.league.door.readFile("CURRENT.DAY"), std::string("\x04\x00", 2));
      EXPECT_TRUE(door.league.files("OUT").empty());
      EXPECT_TRUE(door.league.files("netmail").empty());
      EXPECT_EQ(doorSettings.tournamentLength, 30);
    }
  }
}

TEST(LeagueReset, AMemberResetsOnlyItsLocalGame) {
  ResetDoor member("1:1/3");
  // Lower-case y counts as yes too; the coordinator's tests use the capital.
  member.reset("y");
  EXPECT_NE(member.league.shown().find("You are not the League Coordinator (BBS #1)."), std::string::npos);
  EXPECT_NE(member.league.shown().find("Resetting the local game"), std::string::npos);
  EXPECT_TRUE(member.league.logged("Resetting local game"));
  EXPECT_TRUE(member.wasReset());
  EXPECT_TRUE(member.league.files("OUT").empty());
  EXPECT_TRUE(member.league.files("netmail").empty());
}

TEST(LeagueReset, WithoutALeagueTheLocalGameIsResetWithoutAQuestion) {
  ResetDoor alone("9:9/9");
  // The whole test rests on this door having no league number, so it stops if the address was
  // found in the league after all.
  ASSERT_EQ(league::ownNumber, 0);
  // No key is queued. If a question were asked it would go unanswered, and an unanswered question
  // resets nothing, so wasReset() would fail.
  alone.reset("");
  EXPECT_TRUE(alone.wasReset());
  EXPECT_EQ(alone.league.shown().find("(y/N)"), std::string::npos);
  EXPECT_TRUE(alone.league.logged("Resetting local game"));
  EXPECT_TRUE(alone.league.files("netmail").empty());
}

TEST(LeagueReset, AMarkerThatCannotBeWrittenStillResetsTheCoordinator) {
  ResetDoor hub("1:1/1");
  // A directory standing at the marker's path makes opening that file for writing fail, while OUT
  // itself exists as usual.
  fs::create_directories(hub.league.door.path("OUT/ZAB_KS_N.DAT"));
  hub.reset("Y");
  EXPECT_TRUE(hub.league.logged("ERROR: Couldn't create/open the OUT\\GAME_N.DAT file"));
  EXPECT_TRUE(hub.wasReset());
}

}  // namespace
