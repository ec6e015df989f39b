// Program entry: hands the command line to the door's run-mode dispatcher.
#include <string>
#include <vector>

#include "platform/std_descriptors.h"

int runDoor(const std::vector<std::string>& args);

int main(int argc, char** argv) {
  platform::ensureStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  return runDoor(args);
}
