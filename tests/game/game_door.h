// The test door set up for the card game: a caller with a player record holding a chosen board,
// the daily limit, and the text the caller was sent with the terminal's control sequences taken
// out, so a notice can be found whatever colours it carries.
#pragma once

#include <string>

#include "support/door_harness.h"
#include "players/player_record.h"

struct GameDoor {
  explicit GameDoor(CallerOptions options = {});
  ~GameDoor();

  // Gives the current player this board as a saved game.
  void saveBoard(const CardBoard& board);
  // Plays from the menu's play item with these keys; returns when they run out or play ends.
  void play(const std::string& keys);
  // Everything sent, as shownText reads it.
  std::string text() const;
  // How many times `needle` was sent.
  int count(const std::string& needle) const;

  DoorHarness door;
  PlayerRecord& player;
};
