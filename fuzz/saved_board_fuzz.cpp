// A saved game from the fuzzer's bytes (the board fields of a record and its saved-game flag),
// then played with the rest of the bytes as the caller's keys. What must hold: the soundness
// check accepts only a board holding every card exactly once; a damaged saved game is put aside
// and never played on; whatever the keys, the board stays one deck and the cursor on the screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/game_door.h"

namespace {

bool oneDeck(const CardBoard& board) {
  int seen[game::kCards + 1] = {};
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kColumnRows; ++r)
      if (board.boardColumns[c][r]) {
        if (board.boardColumns[c][r] > game::kCards) return false;
        ++seen[board.boardColumns[c][r]];
      }
  for (std::uint8_t v : board.freeSlots)
    if (v) {
      if (v > game::kCards) return false;
      ++seen[v];
    }
  for (std::uint8_t v : board.homeCells)
    if (v) {
      if (v > game::kCards) return false;
      for (int rank = game::Ace; rank <= game::rankOf(v); ++rank) ++seen[game::cardOf(game::suitOf(v), rank)];
    }
  for (int card = 1; card <= game::kCards; ++card)
    if (seen[card] != 1) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  CardBoard board;
  std::memset(&board, 0, sizeof board);
  const std::string image = in.ConsumeBytesAsString(sizeof board);
  std::memcpy(&board, image.data(), image.size());
  const std::uint8_t savedGame = in.ConsumeBool() ? 1 : in.ConsumeIntegral<std::uint8_t>();
  // Every key may redraw the board: the board comes from the bytes too, so a few dozen keys from
  // it reach every kind of move and keep a run quick.
  const std::string keys = in.ConsumeBytesAsString(64);

  const bool sound = game::boardIsSound(board);
  if (sound) FUZZ_CHECK(oneDeck(board), "a sound board holds every card once");

  // ANSI callers get the cursor-addressed board, plain ones the text board.
  CallerOptions caller;
  caller.ansi = in.ConsumeBool();
  GameDoor play(caller);
  play.door.terminal().setHangUpWhenEmpty(true);
  play.saveBoard(board);
  play.player.savedGame = savedGame;
  // Continue a saved game when asked, or take the deal, then the fuzzer's keys.
  play.play("NY " + keys);
  FUZZ_CHECK(game::boardIsSound(play.player.board), "the board stays one deck");
  const od::kit::ScreenModel& m = od::kit::screen();
  FUZZ_CHECK(m.cursorRow() >= 1 && m.cursorRow() <= od::kit::kScreenRows && m.cursorColumn() >= 1 &&
                 m.cursorColumn() <= od::kit::kScreenColumns,
             "the cursor stays on the screen");
  FUZZ_CHECK(play.count("is damaged") == (savedGame == 1 && !sound ? 1 : 0), "a damaged saved game is put aside");
  return 0;
}
