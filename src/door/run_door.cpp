// Placeholder entry until the run modes land.
#include <string>
#include <vector>

int runDoor(const std::vector<std::string>& /*args*/) { return 0; }
