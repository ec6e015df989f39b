// The daily maintenance as a sysop's cron job runs it (no terminal anywhere), and the local
// door mode that follows on the same day: no second maintenance, and a caller who only presses
// Enter at the name prompt leaves without a trace in PLAYER.DAT.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"

TEST(BatchAndLocal, MaintainInAFreshDirectoryThenALocalStartTheSameDay) {
  DoorDir dir;
  {
    // The socket channel gives the program /dev/null for standard input and output.
    DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
    EXPECT_EQ(maintain.wait(), 0);
  }
  for (const char* made : {"IN", "OUT", "OUTBOUND", "CURRENT.DAY", "ZAB_KS_D.DAT"}) EXPECT_TRUE(dir.exists(made)) << made;
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x01\x00", 2));
  std::string date = dir.read("ZAB_KS_D.DAT");
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');
  EXPECT_EQ(date.substr(8), "\r\n");
  EXPECT_NE(dir.read("ZAB1.LOG").find("Running Maintenance"), std::string::npos);

  {
    // Same day: after the name, straight to the login, no second maintenance.
    DoorProcess local(DoorProcess::Channel::Pty, dir.path, {"-L", "-N", "1"});
    ASSERT_TRUE(local.waitFor("Please enter your name: ")) << local.output();
    local.send("Jane Caller\r");
    ASSERT_TRUE(local.waitFor("Would you like to join the Tournament")) << local.output();
    EXPECT_EQ(local.output().find("daily maintenance"), std::string::npos);
    local.send("N");
    ASSERT_TRUE(local.waitFor("Press any key"));
    local.send(" ");
    EXPECT_EQ(local.wait(), 0);
  }
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x01\x00", 2));
  EXPECT_FALSE(dir.exists("PLAYER.DAT")) << "a caller who declined left a record";

  // Enter alone at the name prompt ends the visit without touching the player file.
  DoorProcess local(DoorProcess::Channel::Pty, dir.path, {"-L", "-N", "1"});
  ASSERT_TRUE(local.waitFor("Please enter your name: ")) << local.output();
  local.send("\r");
  EXPECT_EQ(local.wait(), 0);
  EXPECT_FALSE(dir.exists("PLAYER.DAT"));
}

// The sysop's name typed at a UTF-8 console in local mode keeps its letters past ASCII, in code
// page 437 as every name of the door.
TEST(BatchAndLocal, ALocalNameTypedInUtf8KeepsItsAccent) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "MaxGames -1\n");
  DoorProcess local(DoorProcess::Channel::Pty, dir.path, {"-L", "-N", "1", "-E", "UTF8"});
  ASSERT_TRUE(local.waitFor("Please enter your name: ")) << local.output();
  local.send("Zo\xC3\xAB Local\r");
  ASSERT_TRUE(local.waitFor("Would you like to join the Tournament")) << local.output();
  local.send("Y");
  ASSERT_TRUE(local.waitFor("Please enter the handle")) << local.output();
  local.send("Zo\xC3\xAB\r");
  ASSERT_TRUE(local.waitFor("read the instructions")) << local.output();
  local.send("N");
  ASSERT_TRUE(local.waitFor("Which: ")) << local.output();
  local.send("Q");
  ASSERT_TRUE(local.waitFor("Press any key"));
  local.send(" ");
  EXPECT_EQ(local.wait(), 0);
  const std::vector<PlayerRecord> players = storedPlayers(dir);
  ASSERT_EQ(players.size(), 1u);
  EXPECT_STREQ(players[0].userName, "Zo\x89 Local") << "the name in code page 437";
  EXPECT_STREQ(players[0].handle, "Zo\x89");
}

// Cron may start the program with its standard descriptors closed; the files it then opens must
// not take their numbers and receive the console's text.
TEST(BatchAndLocal, MaintainWithClosedStandardDescriptorsKeepsItsFilesClean) {
  DoorDir dir;
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path.c_str()) != 0) ::_exit(120);
    ::close(0);
    ::close(1);
    ::close(2);
    ::execl(KESTROVA_BINARY, KESTROVA_BINARY, "MAINTAIN", static_cast<char*>(nullptr));
    ::_exit(121);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.read("CURRENT.DAY"), std::string("\x01\x00", 2));
  EXPECT_EQ(dir.read("ZAB_KS_D.DAT").size(), 10u);
  EXPECT_NE(dir.read("ZAB1.LOG").find("Running Maintenance"), std::string::npos);
}

TEST(BatchAndLocal, EmptyCommandLineListsTheOptions) {
  DoorDir dir;
  DoorProcess door(DoorProcess::Channel::Pty, dir.path, {});
  EXPECT_TRUE(door.waitFor("-N")) << door.output();
  EXPECT_EQ(door.wait(), 0);
  EXPECT_FALSE(dir.exists("PLAYER.DAT"));
}

// A damaged league key is logged at the start of a batch run and of a caller's, before anything
// would be signed with it.
TEST(BatchAndLocal, ADamagedLeagueKeyIsLoggedAtTheStartOfEveryRun) {
  DoorDir dir;
  dir.write("ZAB_KS.KEY", std::string(63, 'k'));
  const std::string damaged = "ERROR: ZAB_KS.KEY is damaged";
  {
    DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
    EXPECT_EQ(maintain.wait(), 0);
  }
  EXPECT_NE(dir.read("ZAB1.LOG").find(damaged), std::string::npos) << dir.read("ZAB1.LOG");
  std::filesystem::remove(dir.path + "ZAB1.LOG");
  {
    DoorProcess local(DoorProcess::Channel::Pty, dir.path, {"-L", "-N", "1"});
    ASSERT_TRUE(local.waitFor("Please enter your name: ")) << local.output();
    local.send("\r");
    EXPECT_EQ(local.wait(), 0);
  }
  EXPECT_NE(dir.read("ZAB1.LOG").find(damaged), std::string::npos) << dir.read("ZAB1.LOG");
  EXPECT_EQ(dir.read("ZAB_KS.KEY"), std::string(63, 'k')) << "the damaged key is left for the sysop";
}
