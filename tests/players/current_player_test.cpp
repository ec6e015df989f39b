// The caller's record written back at its place only while that place still holds the caller:
// a player deleted or a tournament reset while the caller plays does not come back at exit.
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"
#include "players/current_player.h"
#include "players/player_file.h"
#include "support/door_harness.h"

namespace {

PlayerRecord player(const char* handle, const char* userName, std::uint32_t wealth) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, handle);
  setRecordString(r.userName, sizeof r.userName, userName);
  r.wealth = wealth;
  return r;
}

TEST(CurrentPlayer, SavedOnlyWhereTheCallerStillIs) {
  struct Case {
    const char* name;
    const char* storedHandle;  // nullptr: the player file is gone (reset)
    const char* storedName;
    bool saved;
  };
  const Case cases[] = {
      {"still there", "Annie", "Ann Smith", true},
      {"name in other case", "Annie", "ANN SMITH", true},
      {"deleted meanwhile", "DELETED", "Ann Smith", false},
      {"someone else there now", "Bobby", "Bob Jones", false},
      {"tournament reset: no file", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness door;
    players::writePlayerRecord(player("Zed", "Zed Zulu", 1), 0, players::kPlayerFile);
    if (c.storedHandle) players::writePlayerRecord(player(c.storedHandle, c.storedName, 5), 1, players::kPlayerFile);
    else platform::removeFile(players::playerFilePath());
    const std::string before = platform::fileExists(players::playerFilePath()) ? door.readFile("PLAYER.DAT") : "";

    players::currentPlayer = player("Annie", "Ann Smith", 900);
    players::currentPlayer.recordNo = 1;
    players::noPlayer = false;
    EXPECT_EQ(players::saveCurrentPlayer(), c.saved);
    EXPECT_EQ(players::noPlayer, !c.saved) << "a refused save is not tried again at exit";
    if (c.saved) {
      PlayerRecord back = emptyPlayerRecord();
      players::readPlayerRecord(back, 1, players::kPlayerFile);
      EXPECT_EQ(back.wealth, 900u);
    } else {
      EXPECT_EQ(platform::fileExists(players::playerFilePath()) ? door.readFile("PLAYER.DAT") : "", before);
      EXPECT_NE(door.readFile("ZAB1.LOG").find("no longer holds Ann Smith"), std::string::npos);
    }
    players::noPlayer = true;
  }
}

}  // namespace
