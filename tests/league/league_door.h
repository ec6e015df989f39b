// A test door that belongs to a league: door settings, INTERBBS.CFG read as at start-up, the
// netmail and inbound directories, and players written straight into PLAYER.DAT.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/league_config.h"
#include "common/settings.h"
#include "league/inbound.h"
#include "league/outbound.h"
#include "league/routing_record.h"
#include "players/player_file.h"
#include "screens/shown_text.h"
#include "support/door_harness.h"

// Five members: 1 (the coordinator) links with 3, 3 with 1 and 5; 4 is linked to nobody.
inline const char* kLeagueFile =
    "LinkWith 1:1/1\r\nLinkName Hub BBS\r\nLinkNumber 1\r\nLinkHost 3\r\n"
    "LinkWith 1:1/3\r\nLinkName Three BBS\r\nLinkNumber 3\r\nLinkHost 1 5\r\n"
    "LinkWith 1:1/5\r\nLinkName Five BBS\r\nLinkNumber 5\r\n"
    "LinkWith 1:1/4\r\nLinkName Four BBS\r\nLinkNumber 4\r\n";

// A routing record's bytes as a packet carries them, made at BBS origin.
inline std::string routingRecordImage(int origin) {
  RoutingRecord r{};
  r.origin = static_cast<std::int16_t>(origin);
  std::uint8_t bytes[kRoutingRecordSize];
  league::encodeRoutingRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class LeagueDoor {
 public:
  explicit LeagueDoor(const std::string& address = "1:1/3", const std::string& leagueFile = kLeagueFile,
                      bool wagonWheel = false) {
    std::filesystem::create_directories(door.path("netmail"));
    std::filesystem::create_directories(door.path("inbound"));
    for (const char* dir : {"IN", "OUT", "OUTBOUND"}) std::filesystem::create_directories(door.path(dir));
    doorSettings = DoorSettings{};
    doorSettings.leagueId = "001";
    doorSettings.thisBbsAddress = address;
    doorSettings.netmailDir = door.path("netmail/");
    doorSettings.inboundDir = door.path("inbound/");
    doorSettings.tournamentLength = 30;
    league::leagueInfo = LeagueInfo{};
    league::lastLeagueResult = fidonet::kLeagueSuccess;
    door.writeFile("INTERBBS.CFG", std::string(leagueFile) + (wagonWheel ? "Use_Wagon_Wheel TRUE\r\n" : ""));
    league::readLeagueConfig();
    players::currentDay = 0;
  }
  ~LeagueDoor() {
    doorSettings = DoorSettings{};
    league::leagueInfo = LeagueInfo{};
    league::ownNumber = 0;
    league::useWagonWheel = false;
    league::lastLeagueResult = fidonet::kLeagueSuccess;
  }

  static PlayerRecord player(const std::string& handle, const std::string& userName, int homeBbs, int lastDay,
                             std::uint32_t wealth) {
    PlayerRecord r = emptyPlayerRecord();
    setRecordString(r.handle, sizeof r.handle, handle.c_str());
    setRecordString(r.userName, sizeof r.userName, userName.c_str());
    r.homeBbs = static_cast<std::int16_t>(homeBbs);
    r.lastDay = static_cast<std::int16_t>(lastDay);
    r.wealth = wealth;
    return r;
  }
  static std::string image(PlayerRecord r, int recordNo) {
    r.recordNo = static_cast<std::int16_t>(recordNo);
    std::uint8_t bytes[kPlayerRecordSize];
    encodePlayerRecord(r, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  // The records one after another, each with its position as recordNo.
  static std::string images(const std::vector<PlayerRecord>& records) {
    std::string bytes;
    for (std::size_t i = 0; i < records.size(); ++i) bytes += image(records[i], static_cast<int>(i));
    return bytes;
  }
  // A received player file in IN\, each record with the sender's own number, and its merge.
  void incomingPlayers(const std::vector<PlayerRecord>& records) {
    std::string bytes;
    for (const PlayerRecord& r : records) bytes += image(r, 99);
    door.writeFile("IN/ZAB_KS_P.DAT", bytes);
  }
  void mergeIncoming() { door.run([] { league::mergeInboundPlayers(); }); }
  std::vector<PlayerRecord> storedPlayers(const std::string& name = "PLAYER.DAT") const {
    const std::string bytes = door.readFile(name);
    std::vector<PlayerRecord> records;
    for (std::size_t at = 0; at + kPlayerRecordSize <= bytes.size(); at += kPlayerRecordSize)
      records.push_back(decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at));
    return records;
  }
  std::vector<std::string> files(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(door.path(dir))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string shown() const { return shownText(door.sent()); }
  bool logged(const std::string& text) const { return door.readFile("ZAB1.LOG").find(text) != std::string::npos; }

  DoorHarness door;
};
