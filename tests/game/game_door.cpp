// The card game's test door.
#include "game/game_door.h"

#include "common/settings.h"
#include "doorkit/od.h"
#include "game/tournament_play.h"
#include "players/player_file.h"
#include "screens/shown_text.h"

GameDoor::GameDoor(CallerOptions options) : door(options), player(players::currentPlayer) {
  player = emptyPlayerRecord();
  doorSettings.maxGamesPerDay = -1;
  od::od_control.progName = "Kestrova v1.30";
}

GameDoor::~GameDoor() {
  doorSettings = DoorSettings{};
  players::currentPlayer = emptyPlayerRecord();
}

void GameDoor::saveBoard(const CardBoard& board) {
  player.board = board;
  player.savedGame = 1;
}

void GameDoor::play(const std::string& keys) {
  door.keys(keys);
  // The play item writes the caller's record before it says a game was saved: the caller is
  // a player of the player file, at the record's place.
  door.run([this] {
    players::writePlayerRecord(player, player.recordNo, players::kPlayerFile);
    players::noPlayer = false;
    game::playTournamentGames();
  });
  players::noPlayer = true;
}

std::string GameDoor::text() const { return shownText(door.sent()); }

int GameDoor::count(const std::string& needle) const {
  std::string all = text();
  int n = 0;
  for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++n;
  return n;
}
