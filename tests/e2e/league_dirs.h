// Door directories set up as members of one small league for the end-to-end tests: BBS 1 (the
// coordinator, 1:1/1) and BBS 3 (1:1/3), linked with each other.
#pragma once

#include <filesystem>
#include <string>

#include "e2e/door_dir.h"

inline const char* kLeague =
    "LinkWith 1:1/1\r\nLinkName Hub BBS\r\nLinkNumber 1\r\nLinkHost 3\r\n"
    "LinkWith 1:1/3\r\nLinkName Three BBS\r\nLinkNumber 3\r\n";

inline void setUpBbs(const DoorDir& dir, const std::string& address) {
  std::filesystem::create_directories(dir.path + "netmail");
  std::filesystem::create_directories(dir.path + "inbound");
  dir.write("ZAB_KS.CFG", "LEAGUE 001\r\nThisBBSAddress " + address + "\r\nNETMAILDIR " + dir.path +
                              "netmail/\r\nINBOUNDDIR " + dir.path + "inbound/\r\nLENGTH 30\r\n");
  dir.write("INTERBBS.CFG", kLeague);
}

