// The Windows unit tests that need a console screen buffer, which Wine gives a program only on
// a pseudo-terminal: run there (script makes one), each expected to pass, not to be skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TEST(WineConsole, DrawingThroughTheConsoleFunctionsPassesOnARealConsole) {
  const char* build = std::getenv("KESTROVA_WINDOWS_BUILD");
  ASSERT_NE(build, nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  const std::string command = "cd '" + std::string(build) + "' && timeout -k 5 300 script -qec \"wine kestrova_tests.exe "
                              "--gtest_color=no --gtest_filter=WindowsConsoleDraw.*\" /dev/null 2>&1";
  std::FILE* run = ::popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string output;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, run)) output += chunk;
  ::pclose(run);
  // Wine's console draws every letter with escape sequences between: the text alone.
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] != '\x1b') {
      text.push_back(output[i]);
      continue;
    }
    if (i + 1 < output.size() && output[i + 1] == '[')
      for (i += 2; i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E); ++i) {
      }
  }
  output = text;
  EXPECT_NE(output.find("PASSED"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
  EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
}
