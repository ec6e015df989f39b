// Set-up shared by the message tests: the caller's own record, other players in PLAYER.DAT, and
// the league's own number, all put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/league_config.h"
#include "platform/locked_file.h"
#include "players/login.h"
#include "players/player_file.h"
#include "players/player_record.h"
#include "support/door_harness.h"

struct PlayerSpec {
  std::string handle;
  std::string userName;
  std::int16_t homeBbs = 0;
  std::uint32_t wealth = 0;
};

inline PlayerRecord recordOf(const PlayerSpec& p, int recordNo) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, p.handle.c_str());
  setRecordString(r.userName, sizeof r.userName, p.userName.c_str());
  r.homeBbs = p.homeBbs;
  r.wealth = p.wealth;
  r.recordNo = static_cast<std::int16_t>(recordNo);
  return r;
}

// PLAYER.DAT holding the players in record order.
inline void writePlayerFile(const DoorHarness& door, const std::vector<PlayerSpec>& list) {
  std::string bytes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::uint8_t record[kPlayerRecordSize];
    encodePlayerRecord(recordOf(list[i], static_cast<int>(i)), record);
    bytes.append(reinterpret_cast<char*>(record), kPlayerRecordSize);
  }
  door.writeFile("PLAYER.DAT", bytes);
}

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    platform::setOpenFaultHook({});
    reset();
  }
  // The caller: record recordNo of the player file.
  void callerIs(const PlayerSpec& p, int recordNo) { players::currentPlayer = recordOf(p, recordNo); }

 private:
  static void reset() {
    league::ownNumber = 0;
    league::leagueInfo = LeagueInfo{};
    players::currentPlayer = emptyPlayerRecord();
    players::foundPlayer = PlayerListEntry{};
    players::freePlayerList();
  }
};
