// The top-15 bulletins: the fifteen richest players and the fifteen BBSs with the highest
// average wealth, each as a plain (.ASC) and an ANSI (.ANS) file in the door directory.
//
//   current set: TOP15PLY, TOP15BBS (the BULLETINS run mode), and the web page TOP15.HTM
//   last set:    LST15PLY, LST15BBS (written at the end of a tournament, before the reset)
#pragma once

#include <string>
#include <vector>

#include "players/player_file.h"
#include "scores/standings.h"

namespace scores {

constexpr int kCurrentSet = 0;
constexpr int kLastSet = 1;
constexpr int kBulletinRows = 15;

// Writes the set's four files (and for the current set the web page), each replaced whole so
// that a reader never sees half a file. A file that cannot be written is shown and logged, and
// an older file of that name removed; the others are written still.
void writeTop15Bulletins(int lastTournament);

// The file contents, with CR LF line ends. players in rank order, bbss the averaged totals.
struct BulletinFiles {
  std::string playersAnsi, playersPlain, bbsAnsi, bbsPlain;
};
BulletinFiles formatBulletins(int lastTournament, const std::vector<PlayerListEntry>& players,
                              const std::vector<BbsTotal>& bbss);

}  // namespace scores
