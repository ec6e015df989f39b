// The door's netmail as a real Linux tosser reads it: crashmail's SCAN turns the file-attach
// message into a Binkley-style flow entry for the addressed node and takes the packet with it.
// Skipped where crashmail is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_dirs.h"

namespace fs = std::filesystem;

TEST(LeagueCrashmail, TheTosserQueuesThePacketForTheAddressedNode) {
  if (std::system("command -v crashmail >/dev/null 2>&1") != 0) GTEST_SKIP() << "crashmail is not installed";
  DoorDir three;
  setUpBbs(three, "1:1/3");
  three.write("OUT/ZAB_KS_M.1", "message records");
  {
    DoorProcess outbound(DoorProcess::Channel::Socket, three.path, {"OUTBOUND"});
    ASSERT_EQ(outbound.wait(), 0);
  }
  ASSERT_TRUE(three.exists("netmail/2.msg"));

  const std::string mail = three.path + "mailer/";
  for (const char* dir : {"in", "out", "tmp", "pkt", "bad"}) fs::create_directories(mail + dir);
  three.write("mailer/prefs",
              "SYSOP \"test\"\nLOGFILE \"" + mail + "log\"\nDUPEFILE \"" + mail + "dupes\" 200\nDUPEMODE BAD\n"
              "DEFAULTZONE 1\nINBOUND \"" + mail + "in\"\nOUTBOUND \"" + mail + "out\"\nTEMPDIR \"" + mail + "tmp\"\n"
              "CREATEPKTDIR \"" + mail + "tmp\"\nPACKETDIR \"" + mail + "pkt\"\nSTATSFILE \"" + mail + "stats\"\n"
              "FORCEINTL\nFILEATTACH \"1:1/*.*\"\nAKA 1:1/3.0\nDOMAIN \"fidonet\"\nNODE 1:1/1.0 \"\" \"\"\n"
              "ROUTE \"1:1/1.0\" \"1:1/1.0\" 1:1/3.0\nNETMAIL \"NETMAIL\" 1:1/3.0 MSG \"" + three.path + "netmail\"\n"
              "AREA \"BAD\" 1:1/3.0 MSG \"" + mail + "bad\"\n");
  ASSERT_EQ(std::system(("crashmail SCAN SETTINGS " + mail + "prefs >/dev/null 2>&1").c_str()), 0);

  // Node 1:1/1 is 00010001 in the flow files; the attached packet is listed there.
  std::string flow;
  for (const auto& entry : fs::directory_iterator(mail + "out")) {
    const std::string name = entry.path().filename();
    if (name.rfind("00010001.", 0) == 0 && name.size() == 12 && name.substr(10) == "lo")
      flow = three.read("mailer/out/" + name);
  }
  ASSERT_NE(flow.find("KS01"), std::string::npos) << flow << three.read("mailer/log");
  std::string listed = flow.substr(0, flow.find_first_of("\r\n"));
  if (!listed.empty() && (listed[0] == '^' || listed[0] == '#')) listed.erase(0, 1);
  EXPECT_EQ(std::system(("unzip -tq " + listed + " >/dev/null").c_str()), 0) << listed;
}
