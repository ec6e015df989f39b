// Program entry: hands the command line to the door's run-mode dispatcher.
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/std_descriptors.h"

int runDoor(const std::vector<std::string>& args);

int main(int argc, char** argv) {
  platform::ensureStandardDescriptors();
  return runDoor(platform::commandArguments(argc, argv));
}
