// Drawing the game screen and sending its changes.
#include "game/board_draw.h"

#include <cstring>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "game/cards.h"
#include "game/deal.h"
#include "players/player_file.h"
#include "screens/prompts.h"

namespace game {
namespace {

// What the caller's screen shows of the game, as far as the game has drawn it.
Picture g_shown;
char g_moveSource = 0;

// A gap of this many unchanged cells is cheaper to write again than to skip with a cursor move.
constexpr int kMaxGap = 3;

BoardScene sceneOf(const CardBoard& board) {
  const PlayerRecord& player = players::currentPlayer;
  return BoardScene{board, player.wealth, od::od_control.progName, od::od_control.boxChars, g_moveSource};
}

// A blank needs only its background, so the kit may send it in whatever foreground is cheapest.
od::PaintCell paintCell(int row, int column, Glyph g) {
  return od::PaintCell{row, column, g.ch, attributeOf(g.colour), g.ch == ' '};
}

}  // namespace

void drawChanges(const Picture& from, const Picture& to) {
  // The changed cells go to the kit in one piece, which picks the cheapest order to send them
  // in. Short gaps of unchanged cells go along (the kit skips what the caller already shows), so
  // a caller without cursor positioning gets whole stretches of text.
  std::vector<od::PaintCell> cells;
  for (int row = 1; row <= kPictureRows; ++row) {
    int column = 1;
    while (column <= kPictureColumns) {
      if (sameLook(from.at(row, column), to.at(row, column))) { ++column; continue; }
      int last = column;
      for (int next = column + 1; next <= kPictureColumns && next - last <= kMaxGap + 1; ++next)
        if (!sameLook(from.at(row, next), to.at(row, next))) last = next;
      for (int c = column; c <= last; ++c) cells.push_back(paintCell(row, c, to.at(row, c)));
      column = last + 1;
    }
  }
  od::od_paint_cells(cells.data(), static_cast<int>(cells.size()));
}

void refreshBoard() {
  Picture next = paintBoard(sceneOf(players::currentPlayer.board));
  drawChanges(g_shown, next);
  g_shown = next;
}

void writeMoveLine(char source) {
  g_moveSource = source;
  refreshBoard();
  od::od_set_cursor(kMoveLineRow, kMoveLineColumn + kMoveLineWidth);
}

void showWealth() {
  od::od_set_cursor(kWealthRow, kWealthColumn);
  // Wealth is unsigned 32 bits; %u shows it right past 2^31 dollars as well.
  od::_od_printf("`bright white`$%5u", static_cast<unsigned>(players::currentPlayer.wealth));
}

void drawBoard() {
  PlayerRecord& player = players::currentPlayer;
  // ANSI terminals clear the screen in the current background: the frame's cyan on black
  // first, so a redraw never clears to the white of the last card drawn.
  od::_od_printf("`cyan`");
  screens::showKeysScreen();
  od::_od_printf("`cyan`");
  od::od_draw_box(1, 1, kFrameRight, kFrameBottom);
  const std::string& title = od::od_control.progName;
  od::od_set_cursor(1, titleColumn(title.size()));
  od::_od_printf("`bright white`%s", title.c_str());
  od::od_set_cursor(13, 67);
  od::_od_printf("`bright white` Home ");
  od::od_set_cursor(4, 67);
  od::_od_printf("`bright white` Free ");
  od::od_set_cursor(kMoveLineRow, 3);
  od::_od_printf("`bright white`KEYS: `bright cyan`Q`cyan`)uit, `bright cyan`R`cyan`)edraw, "
                 "`bright cyan`I`cyan`)nstructions or choose a card.");
  showWealth();
  for (int column = 0; column < kColumns; ++column) {
    od::od_set_cursor(2, 8 * column + 5);
    od::_od_printf("`bright white`%c", columnPlace(column));
  }
  for (int cell = 0; cell < 4; ++cell) {
    od::od_set_cursor(freeCardY(cell), 66);
    od::_od_printf("`bright white`%c", placeLabel(freePlace(cell)));
  }
  for (int cell = 0; cell < 4; ++cell) {
    od::od_set_cursor(homeCardY(cell), 66);
    od::_od_printf("`bright white`%c", placeLabel(homePlace(cell)));
  }

  g_moveSource = 0;
  if (player.savedGame == 1) {
    // Only the cells that show are sent: the covered cards' first lines and the top cards.
    CardBoard empty;
    std::memset(&empty, 0, sizeof empty);
    g_shown = paintBoard(sceneOf(empty));
    refreshBoard();
  } else {
    dealNewGame();
    g_shown = paintBoard(sceneOf(player.board));
  }
  player.savedGame = 1;
}

}  // namespace game
