// Placeholder entry until the run modes are wired to the subsystems.
#include <string>
#include <vector>

int runDoor(const std::vector<std::string>& /*args*/) { return 0; }
