// A terminal description with only the sequences every BBS terminal shares (no erase or insert
// of characters, no repeat, no scrolling region), compiled with tic into a folder of its own, for
// the peers the session bench sets beside the door: programs that read terminfo then use no
// more than the door may.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline constexpr const char* kBbsTerminal = "bbs-ansi";

// Writes and compiles the description into `folder`; false when tic is missing or fails.
inline bool compileBbsTerminfo(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path source = folder / "bbs-ansi.ti";
  std::ofstream(source) << "bbs-ansi|the sequences BBS terminals share,\n"
                           "\tam, msgr, colors#8, cols#80, it#8, lines#25, pairs#64,\n"
                           "\tbel=^G, blink=\\E[5m, bold=\\E[1m, clear=\\E[2J\\E[H, cr=\\r,\n"
                           "\tcub=\\E[%p1%dD, cub1=^H, cud=\\E[%p1%dB, cud1=\\E[B, cuf=\\E[%p1%dC,\n"
                           "\tcuf1=\\E[C, cup=\\E[%i%p1%d;%p2%dH, cuu=\\E[%p1%dA, cuu1=\\E[A,\n"
                           "\tel=\\E[K, home=\\E[H, ht=^I, ind=^J, op=\\E[37;40m, rc=\\E[u, sc=\\E[s,\n"
                           "\tsetab=\\E[4%p1%dm, setaf=\\E[3%p1%dm, sgr0=\\E[0m,\n";
  const std::string tic = "tic -x -o '" + folder.string() + "' '" + source.string() + "' 2>/dev/null";
  return std::system(tic.c_str()) == 0;
}
