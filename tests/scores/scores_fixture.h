// Small player files and league tables for the score tests, and a fixture that puts the
// globals they touch back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/league_config.h"
#include "common/settings.h"
#include "players/player_file.h"
#include "players/player_record.h"
#include "support/door_harness.h"

struct TestPlayer {
  std::string handle;
  std::int16_t homeBbs = 0;
  std::uint32_t wealth = 0;
  std::string userName = "";  // "" gives "User <handle>"
};

// Writes the players as records 0, 1, ... of PLAYER.DAT in the harness's door directory.
inline void writePlayers(const DoorHarness& door, const std::vector<TestPlayer>& players) {
  std::string bytes;
  for (std::size_t i = 0; i < players.size(); ++i) {
    PlayerRecord r = emptyPlayerRecord();
    setRecordString(r.handle, sizeof r.handle, players[i].handle.c_str());
    const std::string user = players[i].userName.empty() ? "User " + players[i].handle : players[i].userName;
    setRecordString(r.userName, sizeof r.userName, user.c_str());
    r.homeBbs = players[i].homeBbs;
    r.wealth = players[i].wealth;
    r.recordNo = static_cast<std::int16_t>(i);
    std::uint8_t image[kPlayerRecordSize];
    encodePlayerRecord(r, image);
    bytes.append(reinterpret_cast<const char*>(image), sizeof image);
  }
  door.writeFile("PLAYER.DAT", bytes);
}

// The league table in file order, and this BBS's number.
inline void setLeague(std::vector<std::pair<std::int16_t, std::string>> nodes, std::int16_t own) {
  league::leagueInfo = LeagueInfo{};
  for (auto& [number, name] : nodes) {
    LeagueNode node;
    node.number = number;
    node.name = name;
    league::leagueInfo.nodes.push_back(node);
  }
  league::ownNumber = own;
}

class ScoresTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    league::leagueInfo = LeagueInfo{};
    league::ownNumber = 0;
    doorSettings = DoorSettings{};
    players::currentDay = 0;
    players::freePlayerList();
    players::currentPlayer = emptyPlayerRecord();
    players::noPlayer = true;
  }
};
