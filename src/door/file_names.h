// Names derived from the program file name: the configuration file is the program file's name
// with "CFG" for its extension (ZAB_KS.CFG); the log is its first three letters, the node number
// and ".LOG" (ZAB1.LOG on node 1).
#pragma once

#include <string>

namespace door {

std::string configFileName();
std::string logFileName(int node);

}  // namespace door
