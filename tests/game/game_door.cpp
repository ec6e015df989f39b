// The card game's test door.
#include "game/game_door.h"

#include "common/settings.h"
#include "doorkit/od.h"
#include "game/tournament_play.h"
#include "players/player_file.h"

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
  door.run([] { game::playTournamentGames(); });
}

std::string GameDoor::text() const {
  std::string out;
  const std::string& sent = door.sent();
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '\x1b' && i + 1 < sent.size() && sent[i + 1] == '[') {
      i += 2;
      while (i < sent.size() && !(sent[i] >= '@' && sent[i] <= '~')) ++i;
      continue;
    }
    out += sent[i];
  }
  return out;
}

int GameDoor::count(const std::string& needle) const {
  std::string all = text();
  int n = 0;
  for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++n;
  return n;
}
