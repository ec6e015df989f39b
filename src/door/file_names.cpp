// Configuration and log file names.
#include "door/file_names.h"

#include "common/identity.h"

namespace door {

std::string configFileName() {
  std::string name = identity::kProgramFile;
  return name.substr(0, name.size() - 3) + "CFG";
}

std::string logFileName(int node) {
  std::string name = identity::kProgramFile;
  return name.substr(0, name.size() - 7) + std::to_string(node) + ".LOG";
}

}  // namespace door
