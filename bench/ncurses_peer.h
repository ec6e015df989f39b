// A general-purpose screen optimiser beside the door: ncurses, given each screen the door left
// on the caller's terminal and asked (doupdate) for the bytes that take its terminal there, on
// the terminal description of bbs_terminfo.h. Its byte counts stand beside the door's, step
// kind by step kind.
//
// Fair in glyphs: every distinct CP437 byte is drawn as a stand-in (glyph_stand.h). Only the
// screen at the end of each reply is given, so what a reply shows before a pause inside it is
// not counted for ncurses.
#pragma once

#include <curses.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "doorkit/screen/screen_model.h"
#include "bbs_terminfo.h"
#include "glyph_stand.h"

class NcursesPeer {
 public:
  // Compiles the terminal description into a folder of its own and opens a screen on it that
  // writes into a file, whose growth is the bytes sent.
  explicit NcursesPeer(const std::filesystem::path& folder) {
    if (!compileBbsTerminfo(folder)) return;
    setenv("TERMINFO", folder.c_str(), 1);
    out_ = std::fopen((folder / "ncurses.out").c_str(), "w+");
    in_ = std::fopen("/dev/null", "r");
    if (!out_ || !in_) return;
    screen_ = newterm("bbs-ansi", out_, in_);
    if (!screen_) return;
    start_color();
    // Pair n holds PC colours: foreground n & 7, background n >> 3, in curses' (ANSI) numbers.
    static const short kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (short n = 1; n < 64; ++n) init_pair(n, kPcToAnsi[n & 7], kPcToAnsi[n >> 3]);
    ready_ = true;
  }
  ~NcursesPeer() {
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
  }
  NcursesPeer(const NcursesPeer&) = delete;
  NcursesPeer& operator=(const NcursesPeer&) = delete;

  bool ready() const { return ready_; }

  // The bytes ncurses sends to take its terminal to this screen.
  std::size_t show(const od::kit::ScreenModel& m) {
    if (!ready_) return 0;
    for (int r = 1; r <= od::kit::kScreenRows; ++r)
      for (int c = 1; c <= od::kit::kScreenColumns; ++c) {
        const od::kit::Cell& cell = m.cell(r, c);
        const std::uint8_t attr = cell.attr;
        chtype ch = glyph(cell.ch) | COLOR_PAIR(((attr >> 4) & 7) * 8 + (attr & 7));
        if (attr & 0x08) ch |= A_BOLD;
        if (attr & 0x80) ch |= A_BLINK;
        // The last cell of the last row would scroll the screen on a terminal that wraps.
        if (r == od::kit::kScreenRows && c == od::kit::kScreenColumns) continue;
        mvaddch(r - 1, c - 1, ch);
      }
    move(m.cursorRow() - 1, m.cursorColumn() - 1);
    refresh();
    std::fflush(out_);
    struct stat st {};
    fstat(fileno(out_), &st);
    const std::size_t now = static_cast<std::size_t>(st.st_size);
    const std::size_t bytes = now - sent_;
    sent_ = now;
    return bytes;
  }

 private:
 public:
  std::size_t glyphsShared() const { return stand_.shared(); }

 private:
  chtype glyph(unsigned char ch) { return static_cast<unsigned char>(stand_(ch)); }

  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  bool ready_ = false;
  std::size_t sent_ = 0;
  GlyphStand stand_;
};
