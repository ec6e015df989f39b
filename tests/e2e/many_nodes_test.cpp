// Sixteen callers on nodes 1 to 16 of one door directory at once, each over its own socket pair
// with its own DOOR32.SYS, and a MAINTAIN run beside them. The callers move in lockstep: every
// caller takes a step before any takes the next, so all sixteen enrolments are open at the same
// moment (the list read, the questions, the write), the schedule that loses players when a new
// record's number is worked out before it is written. On the second call each finds their own
// record and their saved game.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"
#include "players/player_record.h"

namespace {

constexpr int kNodes = 16;

std::string handleOf(int node) { return "Player" + std::to_string(node); }
std::string nameOf(int node) { return "Caller Number" + std::to_string(node); }

void writeDropFile(const DoorDir& dir, int node) {
  const std::string folder = "node" + std::to_string(node);
  std::filesystem::create_directory(dir.path + folder);
  dir.write(folder + "/door32.sys", "2\n" + std::to_string(kChildSocketFd) + "\n38400\nSome BBS 1.0\n" +
                                        std::to_string(node) + "\n" + nameOf(node) + "\n" + nameOf(node) +
                                        "\n100\n60\n1\n" + std::to_string(node) + "\n");
}

Callers callEveryone(const DoorDir& dir, const std::string& firstScreen) {
  Callers callers;
  for (int node = 1; node <= kNodes; ++node) {
    callers.push_back(std::make_unique<DoorProcess>(
        DoorProcess::Channel::Socket, dir.path,
        std::vector<std::string>{"-D", dir.path + "node" + std::to_string(node), "-N", std::to_string(node)}));
  }
  everyone(callers, "", firstScreen);
  return callers;
}

}  // namespace

TEST(ManyNodes, SixteenCallersEnrolPlayAndSaveAtOnceBesideAMaintenance) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\nMaxGames -1\n");
  for (int node = 1; node <= kNodes; ++node) writeDropFile(dir, node);
  // No date file: every caller finds a new day and asks for the maintenance at once.

  {
    Callers callers = callEveryone(dir, "Would you like to join the Tournament");
    DoorProcess maintain(DoorProcess::Channel::Socket, dir.path, {"MAINTAIN"});
    for (int node = 1; node <= kNodes; ++node) {
      callers[node - 1]->mark();
      callers[node - 1]->send("Y");
    }
    for (auto& caller : callers) ASSERT_TRUE(caller->waitFor("Please enter the handle")) << caller->output();
    for (int node = 1; node <= kNodes; ++node) {
      callers[node - 1]->mark();
      callers[node - 1]->send(handleOf(node) + "\r");
    }
    for (auto& caller : callers) ASSERT_TRUE(caller->waitFor("read the instructions")) << caller->output();
    everyone(callers, "N", "Which: ");
    everyone(callers, "P", "Do you need instructions");
    everyone(callers, "N", "Move:");
    everyone(callers, "Q", "o back to the game");
    everyone(callers, "S", "Come back when you want to continue.");
    everyone(callers, " ", "Which: ");
    everyone(callers, "Q", "Press any key");
    everyone(callers, " ", "");
    for (auto& caller : callers) EXPECT_EQ(caller->wait(std::chrono::seconds(30)), 0) << caller->output();
    EXPECT_EQ(maintain.wait(std::chrono::seconds(30)), 0) << maintain.output();
  }

  const std::vector<PlayerRecord> stored = storedPlayers(dir);
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kNodes));
  std::set<std::string> handles;
  for (std::size_t at = 0; at < stored.size(); ++at) {
    const PlayerRecord& r = stored[at];
    SCOPED_TRACE(r.handle);
    EXPECT_EQ(r.recordNo, static_cast<int>(at));
    EXPECT_EQ(r.savedGame, 1);
    EXPECT_EQ(r.gamesPlayed, 1);
    // The handle and the name belong together: each caller's record is their own.
    const std::string handle = r.handle;
    ASSERT_EQ(handle.rfind("Player", 0), 0u);
    EXPECT_EQ(std::string(r.userName), nameOf(std::stoi(handle.substr(6))));
    handles.insert(handle);
  }
  EXPECT_EQ(handles.size(), static_cast<std::size_t>(kNodes));
  for (int node = 1; node <= kNodes; ++node) EXPECT_FALSE(dir.exists("ONLINE." + std::to_string(node)));
  // The callers' maintenance ran once among them; MAINTAIN runs always, before or after it.
  const std::string day = dir.read("CURRENT.DAY");
  ASSERT_EQ(day.size(), 2u);
  EXPECT_TRUE(day[0] == 1 || day[0] == 2) << "day " << int(day[0]);
  EXPECT_EQ(day[1], 0);

  // The second call: everyone is known and finds their saved game.
  const std::string before = dir.read("PLAYER.DAT");
  {
    Callers callers = callEveryone(dir, "Which: ");
    everyone(callers, "P", "Do you need instructions");
    everyone(callers, "N", "continue your saved game");
    everyone(callers, "Y", "Move:");
    for (auto& caller : callers) caller->hangUp();
    for (auto& caller : callers) EXPECT_EQ(caller->wait(std::chrono::seconds(30)), 0);
  }
  const std::vector<PlayerRecord> after = storedPlayers(dir);
  ASSERT_EQ(after.size(), static_cast<std::size_t>(kNodes));
  for (std::size_t at = 0; at < after.size(); ++at) {
    EXPECT_STREQ(after[at].handle, stored[at].handle);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[at].board), sizeof after[at].board),
              std::string(reinterpret_cast<const char*>(&stored[at].board), sizeof stored[at].board));
  }
  for (int node = 1; node <= kNodes; ++node) EXPECT_FALSE(dir.exists("ONLINE." + std::to_string(node)));
}
