// The door's netmail as a real Linux tosser reads it: crashmail's SCAN turns the file-attach
// message into a Binkley-style flow entry for the addressed node and takes the packet with it.
// Skipped where crashmail is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_dirs.h"
#include "e2e/sysop_broadcast.h"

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

// With BSOOutbound set the door packs the sysop's broadcast itself: crashmail TOSS on each
// receiving side reads the packet as it lies in the outbound (crash and hold, to a node, to a
// point, to another zone) and puts the message, subject, text and kludges, into its netmail area.
TEST(LeagueCrashmail, TheTosserReadsTheDoorsPacketsForEveryKindOfAddress) {
  if (std::system("command -v crashmail >/dev/null 2>&1") != 0) GTEST_SKIP() << "crashmail is not installed";
  DoorDir three;
  fs::create_directories(three.path + "bso");
  const std::string league =
      "LinkWith 1:1/1\r\nLinkName Hub BBS\r\nLinkNumber 1\r\nLinkPacketPassword HUBWORD\r\n"
      "LinkWith 1:1/3\r\nLinkName Three BBS\r\nLinkNumber 3\r\n"
      "LinkWith 1:1/5.7\r\nLinkName Point BBS\r\nLinkNumber 5\r\n"
      "LinkWith 2:2/4\r\nLinkName Far BBS\r\nLinkNumber 4\r\n";
  for (const char* flags : {"Crash Yes\r\nHold No\r\n", "Crash No\r\nHold Yes\r\n"}) {
    three.write("ZAB_KS.CFG", "LEAGUE 001\r\nThisBBSAddress 1:1/3\r\nBSOOutbound " + three.path + "bso\r\nLENGTH 30\r\n" +
                                  flags);
    three.write("INTERBBS.CFG", league);
    ASSERT_NO_FATAL_FAILURE(typeSysopBroadcast(three.path, "League news",
                                               std::string("Day two starts now.\rCaf\x82 opens at nine.")));
  }
  EXPECT_FALSE(three.exists("netmail")) << "no netmail directory is needed";

  struct Receiver {
    const char* aka;
    const char* password;
    const char* crashPacket;
    const char* holdPacket;
  };
  const Receiver receivers[] = {
      {"1:1/1.0", "HUBWORD", "bso/00010001.cut", "bso/00010001.hut"},
      {"1:1/5.7", "", "bso/00010005.pnt/00000007.cut", "bso/00010005.pnt/00000007.hut"},
      {"2:2/4.0", "", "bso.002/00020004.cut", "bso.002/00020004.hut"},
  };
  for (const Receiver& r : receivers) {
    SCOPED_TRACE(r.aka);
    const std::string mail = three.path + "toss-" + std::to_string(&r - receivers) + "/";
    for (const char* dir : {"in", "out", "tmp", "pkt", "bad", "netmail"}) fs::create_directories(mail + dir);
    fs::copy_file(three.path + r.crashPacket, mail + "in/0000c001.pkt");
    fs::copy_file(three.path + r.holdPacket, mail + "in/0000h001.pkt");
    three.write(mail.substr(three.path.size()) + "prefs",
                "SYSOP \"test\"\nLOGFILE \"" + mail + "log\"\nDUPEFILE \"" + mail + "dupes\" 200\nDUPEMODE BAD\n"
                "DEFAULTZONE 1\nINBOUND \"" + mail + "in\"\nOUTBOUND \"" + mail + "out\"\nTEMPDIR \"" + mail + "tmp\"\n"
                "CREATEPKTDIR \"" + mail + "tmp\"\nPACKETDIR \"" + mail + "pkt\"\nSTATSFILE \"" + mail + "stats\"\n"
                "AKA " + r.aka + "\nDOMAIN \"fidonet\"\nNODE 1:1/3.0 \"\" \"" + r.password + "\"\n"
                "NETMAIL \"NETMAIL\" " + r.aka + " MSG \"" + mail + "netmail\"\n"
                "AREA \"BAD\" " + r.aka + " MSG \"" + mail + "bad\"\n");
    ASSERT_EQ(std::system(("crashmail TOSS SETTINGS " + mail + "prefs >/dev/null 2>&1").c_str()), 0);
    const std::vector<StoredNetmail> tossed = storedNetmails(mail + "netmail");
    ASSERT_EQ(tossed.size(), 2u) << three.read(mail.substr(three.path.size()) + "log");
    for (const StoredNetmail& m : tossed) {
      EXPECT_EQ(m.header.subject, "League news");
      EXPECT_EQ(m.header.fromName, "Sysop");
      EXPECT_EQ(m.header.origNode, 3);
      EXPECT_NE(m.body.find("Day two starts now.\rCaf\x82 opens at nine."), std::string::npos) << m.body;
      EXPECT_NE(m.body.find("\001CHRS: CP437 2\r"), std::string::npos) << m.body;
      EXPECT_NE(m.body.find("\001MSGID: 1:1/3 "), std::string::npos) << m.body;
      EXPECT_NE(m.body.find("\001PID: Kestrova"), std::string::npos) << m.body;
    }
    EXPECT_TRUE(fs::is_empty(mail + "bad")) << "a packet thrown away";
  }
}
