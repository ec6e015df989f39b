// The caller's socket handed to ZAB_KS32.EXE both ways a Windows BBS does it, under Wine
// (tests/wine/handover_launcher.cpp does the handing over and says what each way proved).
// Under Wine 8 an inherited socket cannot be used by the child at all (getsockopt fails with
// WSAENOTSOCK while WriteFile works): the launcher's probe shows that, and the door must then
// refuse the handle with its message. Only a door fault fails the test; what was proven and
// what only real Windows can prove is printed for the run's log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "e2e/door_dir.h"

TEST(WineHandover, BothWaysOfHandingOverTheSocketServeTheCallerOrAreRefusedWithAMessage) {
  const char* build = std::getenv("KESTROVA_WINDOWS_BUILD");
  ASSERT_NE(build, nullptr) << "KESTROVA_WINDOWS_BUILD names the Windows build";
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\r\nMaxGames -1\r\n");
  auto windowsName = [](std::string path) {
    for (char& c : path)
      if (c == '/') c = '\\';
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return "Z:" + path;
  };
  const std::string command = "cd '" + dir.path + "' && timeout -k 5 400 wine '" + std::string(build) +
                              "/handover_launcher.exe' '" + windowsName(std::string(build) + "/ZAB_KS32.EXE") + "' '" +
                              windowsName(dir.path) + "' 2>/dev/null";
  std::FILE* run = ::popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string report;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, run)) report += chunk;
  const int status = ::pclose(run);
  std::cout << report;
  EXPECT_NE(report.find("inherit: "), std::string::npos) << report;
  EXPECT_NE(report.find("duplicate: "), std::string::npos) << report;
  EXPECT_EQ(report.find("DOOR FAULT"), std::string::npos) << report;
  EXPECT_EQ(status, 0) << report;
}
