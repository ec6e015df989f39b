// The caller's record when the player file changes under a session or cannot take it: the
// tournament reset while the caller is online and the same person enrolling again on another
// node before the old session ends; a player file that cannot be written when the session ends
// or saves a game; and an enrolment on a full disk. Sessions move in lockstep on the texts the
// callers see, never on a clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"
#include "messages/message_fixtures.h"
#include "players/player_record.h"
#include "screens/shown_text.h"

namespace {

std::string playerWith(const char* handle, const char* name, std::uint32_t wealth, int gamesPlayed, int lastDay) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, handle);
  setRecordString(r.userName, sizeof r.userName, name);
  r.wealth = wealth;
  r.gamesPlayed = static_cast<std::int16_t>(gamesPlayed);
  r.lastDay = static_cast<std::int16_t>(lastDay);
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Makes a file that nobody can open for writing while it lives: immutable where the file system
// has the flag (root can write anything else), read-only by its mode otherwise.
class Unwritable {
 public:
  explicit Unwritable(std::string path) : path_(std::move(path)) {
    const int fd = ::open(path_.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
    if (!immutable_) ::chmod(path_.c_str(), 0444);
  }
  ~Unwritable() {
    if (immutable_) {
      const int fd = ::open(path_.c_str(), O_RDONLY);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    }
    ::chmod(path_.c_str(), 0644);
  }
  bool holds() const {
    const int fd = ::open(path_.c_str(), O_RDWR);
    if (fd >= 0) ::close(fd);
    return fd < 0;
  }

 private:
  std::string path_;
  bool immutable_ = false;
};

// The pauses the door makes for the caller's eyes are left out.
class PlayerFileTrouble : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("KESTROVA_PAUSE_LIMIT_MS", "0", 1); }
  void TearDown() override { ::unsetenv("KESTROVA_PAUSE_LIMIT_MS"); }
};

// Jose (record 0: $5000, 3 games, day 30) is online on node 2 (old) when MAINTAIN ends the
// tournament (day 31 is past its length) and starts again at day 0; then the next caller joins
// the new tournament on node 3 (next) under the handle, as its record 0, and reaches the menu.
struct ResetWhileOnline {
  ResetWhileOnline(const std::string& nextCaller, const std::string& handle) {
    prepareDoorDir(dir, "SystemName Test BBS\nLENGTH 30\nMaxGames -1\n", 30);
    dir.write("PLAYER.DAT", playerWith("Jose", "Jose Caller", 5000, 3, 30));
    writeNodeDropFile(dir, 2, "Jose Caller");
    writeNodeDropFile(dir, 3, nextCaller);
    old = callNode(dir, 2);
    EXPECT_TRUE(old->waitFor("Which: ")) << old->output();
    DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
    EXPECT_EQ(maintain.wait(std::chrono::seconds(30)), 0) << maintain.output();
    EXPECT_FALSE(dir.exists("PLAYER.DAT"));
    next = callNode(dir, 3);
    EXPECT_TRUE(next->waitFor("Would you like to join the Tournament")) << next->output();
    EXPECT_TRUE(step(*next, "Y", "Please enter the handle"));
    EXPECT_TRUE(step(*next, handle + "\r", "read the instructions"));
    EXPECT_TRUE(step(*next, "N", "Which: ")) << next->output();
  }
  DoorDir dir;
  std::unique_ptr<DoorProcess> old, next;
};

// The old session lists the players, comes back to the main menu (where waiting messages are
// shown) and leaves; its exit finds a player file it never read.
void backToTheMenuAndLeave(DoorProcess& old) {
  ASSERT_TRUE(step(old, "L", "Press any key"));
  ASSERT_TRUE(step(old, " ", "Which: "));
  ASSERT_TRUE(step(old, "Q", "Press any key"));
  old.send(" ");
  EXPECT_EQ(old.wait(), 0) << old.output();
}

}  // namespace

TEST_F(PlayerFileTrouble, AResetWhileTheCallerIsOnlineKeepsTheOldRecordOutOfTheNewTournament) {
  // The same person joins the new tournament as NewJose.
  ResetWhileOnline run("Jose Caller", "NewJose");
  ASSERT_FALSE(HasFailure());
  const DoorDir& dir = run.dir;
  DoorProcess& fresh = *run.next;
  ASSERT_NO_FATAL_FAILURE(backToTheMenuAndLeave(*run.old));
  auto expectNewRecord = [&] {
    const std::vector<PlayerRecord> stored = storedPlayers(dir);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].handle, "NewJose");
    EXPECT_EQ(stored[0].wealth, 0u);
    EXPECT_EQ(stored[0].gamesPlayed, 0);
    EXPECT_EQ(stored[0].lastDay, 0);
  };
  expectNewRecord();
  EXPECT_NE(dir.read("ZAB2.LOG").find("not saved"), std::string::npos) << dir.read("ZAB2.LOG");
  ASSERT_TRUE(step(fresh, "Q", "Press any key"));
  fresh.send(" ");
  EXPECT_EQ(fresh.wait(), 0);
  expectNewRecord();
}

// After the reset another person takes record 0 and has a message waiting: the old session,
// whose record number that was, neither shows it nor takes it away, and writes nothing back. It
// tries to write a message: it is told once, in the words the log uses for the record, that its
// tournament has ended, and leaves the door at the menu without being offered the new
// tournament's players; no message file changes, and the log says it once.
TEST_F(PlayerFileTrouble, AfterAResetTheOldSessionNeitherReadsNorSendsMessages) {
  ResetWhileOnline run("Maria Caller", "Maria");
  ASSERT_FALSE(HasFailure());
  const DoorDir& dir = run.dir;
  const std::string waiting = storedMessageBytes("Sysop", "The Sysop", 0, "Welcome to the new tournament, Maria");
  dir.write("0.MSG", waiting);
  DoorProcess& old = *run.old;
  const std::string ended = "The tournament Jose Caller logged into has ended";

  ASSERT_TRUE(step(old, "S", "Press any key to leave the door")) << old.output();
  EXPECT_NE(old.screen().find(ended + "."), std::string::npos) << old.screen();
  EXPECT_NE(old.screen().find("No messages can be sent or read."), std::string::npos);
  old.mark();
  old.send(" ");
  old.waitFor("Press any key");  // the goodbye screen, which a plain caller is shown for a while
  old.send(" ");
  EXPECT_EQ(old.wait(), 0) << "the call ends at the menu";
  EXPECT_EQ(countIn(old.output(), ended), 1);
  EXPECT_EQ(old.output().find("or q)uit"), std::string::npos) << "no players offered";
  EXPECT_EQ(old.output().find("Welcome to the new tournament"), std::string::npos);

  EXPECT_EQ(dir.read("0.MSG"), waiting);
  EXPECT_FALSE(dir.exists("1.MSG"));
  const std::string log = dir.read("ZAB2.LOG");
  EXPECT_EQ(countIn(log, ended), 1) << log;
  EXPECT_NE(log.find(ended + ": message not sent"), std::string::npos) << log;
  const std::vector<PlayerRecord> stored = storedPlayers(dir);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_STREQ(stored[0].handle, "Maria");
  EXPECT_EQ(stored[0].wealth, 0u);
  run.next->hangUp();
  EXPECT_EQ(run.next->wait(), 0);
}

// The caller leaves, or saves a game, while PLAYER.DAT cannot be written: the node's presence
// file goes all the same, the log says what was not kept, and no notice claims a game was saved.
TEST_F(PlayerFileTrouble, APlayerFileThatCannotBeWrittenLeavesNoCallerOnlineBehind) {
  enum class End { Quit, Hup, Close, SaveGame };
  for (End end : {End::Quit, End::Hup, End::Close, End::SaveGame}) {
    SCOPED_TRACE(static_cast<int>(end));
    DoorDir dir;
    prepareDoorDir(dir, "SystemName Test BBS\nMaxGames -1\n", 1);
    dir.write("PLAYER.DAT", playerWith("Ann", "Ann Caller", 700, 2, 1));
    writeNodeDropFile(dir, 1, "Ann Caller");
    auto door = callNode(dir, 1);
    ASSERT_TRUE(door->waitFor("Which: ")) << door->output();
    ASSERT_TRUE(dir.exists("ONLINE.1"));
    if (end == End::SaveGame) {
      ASSERT_TRUE(step(*door, "P", "Do you need instructions"));
      ASSERT_TRUE(step(*door, "N", "Move:"));
      ASSERT_TRUE(step(*door, "Q", "o back to the game"));
    }
    Unwritable locked(dir.path + "PLAYER.DAT");
    if (!locked.holds()) GTEST_SKIP() << "root on a file system without the immutable flag: no file is unwritable";
    door->mark();
    switch (end) {
      case End::Quit:
        ASSERT_TRUE(step(*door, "Q", "Press any key"));
        door->send(" ");
        break;
      case End::Hup: door->signal(SIGHUP); break;
      case End::Close: door->hangUp(); break;
      case End::SaveGame: door->send("S"); break;
    }
    // A player file that exists but cannot be opened ends the run with error level 1.
    EXPECT_EQ(door->wait(), 1) << door->output();
    EXPECT_FALSE(dir.exists("ONLINE.1"));
    const std::string log = dir.read("ZAB1.LOG");
    EXPECT_NE(log.find("Not saved: Ann Caller (Ann), $700"), std::string::npos) << log;
    if (end == End::SaveGame) {
      const std::string after = door->output().substr(door->output().rfind("o back to the game"));
      EXPECT_EQ(after.find("Come back when you want to continue."), std::string::npos) << after;
    }
  }
}

// A small memory file system as the door directory, filled up so that the next record finds
// room for its first 48 bytes only (sixteen records end 48 bytes short of a page).
TEST_F(PlayerFileTrouble, AnEnrolmentOnAFullDiskLeavesNoPieceAndSendsTheCallerBack) {
  DoorDir dir;
  if (::mount("kestrova", dir.path.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "a memory file system cannot be mounted here (needs root)";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{dir.path};

  prepareDoorDir(dir, "SystemName Test BBS\nMaxGames -1\n", 1);
  std::string players;
  for (int i = 0; i < 16; ++i) {
    const std::string name = "Caller " + std::to_string(i);
    players += playerWith(("P" + std::to_string(i)).c_str(), name.c_str(), 0, 0, 1);
  }
  ASSERT_EQ(players.size(), 4048u);
  dir.write("PLAYER.DAT", players);
  writeNodeDropFile(dir, 1, "New Caller");
  dir.write("ZAB1.LOG", "");
  {
    std::ofstream filler(dir.path + "FILLER", std::ios::binary);
    const std::string block(1024, 'x');
    for (int i = 0; i < 128 && filler; ++i) filler.write(block.data(), block.size()).flush();
  }
  ASSERT_EQ(dir.read("PLAYER.DAT").size(), 4048u);

  auto door = callNode(dir, 1);
  ASSERT_TRUE(door->waitFor("Would you like to join the Tournament")) << door->output();
  ASSERT_TRUE(step(*door, "Y", "Please enter the handle"));
  ASSERT_TRUE(step(*door, "Newbie\r", "read the instructions"));
  ASSERT_TRUE(step(*door, "N", "you could not join")) << door->output();
  door->send(" ");
  EXPECT_EQ(door->wait(), 0) << door->output();
  EXPECT_EQ(door->output().find("Which: "), std::string::npos) << "the caller never reaches the main menu";
  EXPECT_EQ(dir.read("PLAYER.DAT"), players) << "no piece of the record stays";
  EXPECT_FALSE(dir.exists("ONLINE.1"));
}
