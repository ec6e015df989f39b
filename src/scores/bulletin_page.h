// TOP15.HTM: the current tournament's two top-15 tables as one small web page for the BBS's
// web site. Self-contained UTF-8: no scripts, no outside files, readable on a phone.
#pragma once

#include <string>
#include <vector>

#include "players/player_file.h"
#include "scores/standings.h"

namespace scores {

inline constexpr const char* kBulletinPageName = "TOP15.HTM";

// players in rank order, bbss the averaged totals; at most fifteen rows of each are shown.
std::string formatBulletinPage(const std::vector<PlayerListEntry>& players, const std::vector<BbsTotal>& bbss, int day);

// A code page 437 name as HTML text: each byte as its Unicode character, control bytes as '?',
// and the characters that mean something in HTML as entities.
std::string htmlText(const std::string& cp437);

}  // namespace scores
