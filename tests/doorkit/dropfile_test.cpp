// Drop files of the three kinds as real BBS packages write them, and finding them.
#include <gtest/gtest.h>

#include <filesystem>

#include "doorkit/session/dropfile.h"
#include "support/door_harness.h"

using namespace od::kit;

namespace {

std::string door32(const std::string& comm, const std::string& handle, const std::string& real,
                   const std::string& alias, const std::string& minutes, const std::string& emu,
                   const std::string& node) {
  return comm + "\r\n" + handle + "\r\n38400\r\nMystic BBS 1.12\r\n7\r\n" + real + "\r\n" + alias +
         "\r\n100\r\n" + minutes + "\r\n" + emu + "\r\n" + node + "\r\n";
}

// A 52-line DOOR.SYS with the fields the door reads filled in.
std::string doorSys(const std::string& name, const std::string& seconds, const std::string& minutes,
                    const std::string& graphics, const std::string& eol) {
  std::vector<std::string> lines(52, "");
  lines[0] = "COM0:";
  lines[1] = "38400";
  lines[3] = "2";
  lines[9] = name;
  lines[17] = seconds;
  lines[18] = minutes;
  lines[19] = graphics;
  lines[34] = "Sam Sysop";
  lines[35] = "Handle";
  std::string text;
  for (const auto& l : lines) text += l + eol;
  return text;
}

}  // namespace

TEST(DropFile, ParsesTheThreeKinds) {
  struct Case {
    const char* name;
    DropFormat format;
    std::string text;
    std::string user, real, bbs, sysop;
    int node, minutes;
    bool ansi, avatar, rip;
    CommType comm;
    int handle;
  } cases[] = {
      {"door32 socket, alias preferred", DropFormat::Door32,
       door32("2", "5", "Robert Smith", "Bob", "45", "1", "3"), "Bob", "Robert Smith", "", "", 3, 45, true,
       false, false, CommType::Socket, 5},
      {"door32 no alias: real name", DropFormat::Door32, door32("0", "0", "Robert Smith", "", "30", "0", "1"),
       "Robert Smith", "Robert Smith", "", "", 1, 30, false, false, false, CommType::Local, -1},
      {"door32 type 2 with handle -1 is stdio", DropFormat::Door32,
       door32("2", "-1", "Ann", "Annie", "20", "2", "4"), "Annie", "Ann", "", "", 4, 20, true, true, false,
       CommType::Local, -1},
      {"door32 RIP, seconds in the minutes line clamped", DropFormat::Door32,
       door32("2", "9", "Ann", "Annie", "5400", "3", "2"), "Annie", "Ann", "", "", 2, kMaxTimeLeft, true,
       false, true, CommType::Socket, 9},
      {"door32 LF-only and cut after line 7", DropFormat::Door32, "2\n6\n19200\nBBS\n1\nCarl Jones\nCJ\n",
       "CJ", "Carl Jones", "", "", 0, 60, false, false, false, CommType::Socket, 6},
      {"door.sys minutes left", DropFormat::DoorSys, doorSys("JOHN DOE", "3600", "59", "GR", "\r\n"),
       "JOHN DOE", "JOHN DOE", "", "Sam Sysop", 2, 59, true, false, false, CommType::Local, -1},
      {"door.sys LF-only, no minutes line: seconds", DropFormat::DoorSys,
       doorSys("Jo Doe", "600", "", "NG", "\n"), "Jo Doe", "Jo Doe", "", "Sam Sysop", 2, 10, false, false,
       false, CommType::Local, -1},
      {"door.sys time 0 clamped up", DropFormat::DoorSys, doorSys("Jo", "0", "0", "RIP", "\r\n"), "Jo",
       "Jo", "", "Sam Sysop", 2, kMinTimeLeft, true, false, true, CommType::Local, -1},
      {"dorinfo", DropFormat::DorInfo,
       "Night Owl BBS\r\nJANE\r\nSYSOP\r\nCOM0\r\n38400 BAUD,N,8,1\r\n0\r\nMARY\r\nJONES\r\nTOWN\r\n1\r\n50\r\n25\r\n",
       "MARY JONES", "MARY JONES", "Night Owl BBS", "JANE SYSOP", 0, 25, true, false, false, CommType::Local, -1},
      {"dorinfo repeated first name, trailing blanks and blank lines", DropFormat::DorInfo,
       "Owl  \nJane\n\n0\n2400\n0\nBob  \nbob\nTown\n0\n50\n15\n\n\n\n", "Bob", "Bob", "Owl", "Jane", 0, 15,
       false, false, false, CommType::Local, -1},
  };
  for (const Case& c : cases) {
    DropResult result = parseDropFile(c.format, c.text);
    ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
    const DropInfo& info = result.info;
    EXPECT_EQ(info.userName, c.user) << c.name;
    EXPECT_EQ(info.realName, c.real) << c.name;
    EXPECT_EQ(info.bbsName, c.bbs) << c.name;
    EXPECT_EQ(info.sysopName, c.sysop) << c.name;
    EXPECT_EQ(info.node, c.node) << c.name;
    EXPECT_EQ(info.timeLeftMinutes, c.minutes) << c.name;
    EXPECT_EQ(info.ansi, c.ansi) << c.name;
    EXPECT_EQ(info.avatar, c.avatar) << c.name;
    EXPECT_EQ(info.rip, c.rip) << c.name;
    EXPECT_EQ(info.comm, c.comm) << c.name;
    EXPECT_EQ(info.socketHandle, c.handle) << c.name;
  }
}

TEST(DropFile, RefusesAFileWithoutACallerAndCutsLongLines) {
  EXPECT_FALSE(parseDropFile(DropFormat::Door32, "").ok);
  EXPECT_FALSE(parseDropFile(DropFormat::Door32, "2\n5\n38400\nBBS\n1\n\n\n").ok);
  EXPECT_FALSE(parseDropFile(DropFormat::DorInfo, "BBS\nA\nB\n0\n").ok);

  DropResult longName = parseDropFile(DropFormat::Door32, door32("0", "0", std::string(5000, 'R'), "", "30", "1", "1"));
  ASSERT_TRUE(longName.ok);
  EXPECT_EQ(longName.info.userName.size(), kMaxDropLine);
  EXPECT_EQ(longName.info.timeLeftMinutes, 30);  // the lines after it are still in place
}

TEST(DropFile, FoundIgnoringCaseInOrder) {
  DoorHarness door;
  std::filesystem::create_directories(door.path("bbs"));
  door.writeFile("dorinfo1.def", "x");
  door.writeFile("door.sys", "x");

  DropLocation inDoor = findDropFile("", "", door.dir(), 1);
  EXPECT_EQ(inDoor.path, door.path("door.sys"));
  EXPECT_EQ(inDoor.format, DropFormat::DoorSys);

  // BBSDir first, then the door directory; DOOR32.SYS before the others.
  door.writeFile("bbs/Door32.Sys", "x");
  EXPECT_EQ(findDropFile("", door.path("bbs"), door.dir(), 1).path, door.path("bbs/Door32.Sys"));

  // -D names a directory, or a file whose name differs in case.
  EXPECT_EQ(findDropFile(door.path("bbs"), "", door.dir(), 1).format, DropFormat::Door32);
  EXPECT_EQ(findDropFile(door.path("DORINFO1.DEF"), "", "", 1).path, door.path("dorinfo1.def"));
  EXPECT_TRUE(findDropFile(door.path("missing.sys"), "", door.dir(), 1).path.empty());
  // Device names of Windows, another drive, another server's share: no drop file, on either
  // system.
  for (const std::string& name : {door.path("CON"), door.path("nul"), door.path("AUX.SYS"), std::string("NUL"),
                                  std::string("Q:\\NOWHERE\\DOOR32.SYS"), std::string("\\\\nohost\\share\\DOOR32.SYS")}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(findDropFile(name, "", "", 1).path.empty());
  }

  // DORINFO by node: a digit, or a letter from node 10 on.
  std::filesystem::remove(door.path("door.sys"));
  door.writeFile("DORINFOA.DEF", "x");
  DropLocation node10 = findDropFile("", "", door.dir(), 10);
  EXPECT_EQ(node10.path, door.path("DORINFOA.DEF"));
  EXPECT_EQ(nodeFromDorinfoName("DORINFOA.DEF"), 10);
  EXPECT_EQ(nodeFromDorinfoName("dorinfo3.def"), 3);
  EXPECT_EQ(nodeFromDorinfoName("DORINFO4294967299.DEF"), 1000000);  // held in range, not wrapped to 3
  EXPECT_EQ(findDropFile("", "", door.dir(), 4).path, door.path("dorinfo1.def"));
}
