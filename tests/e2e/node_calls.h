// Callers of one door directory on nodes of their own, each with its DOOR32.SYS in a folder of
// the node's number, and the steps the end-to-end tests take with them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/screen/screen_model.h"
#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"

// A door directory whose day's maintenance has run (no caller starts one by coming in), on the
// tournament day given.
inline void prepareDoorDir(const DoorDir& dir, const std::string& config, std::int16_t day) {
  dir.write("ZAB_KS.CFG", config);
  dir.write("ZAB_KS_D.DAT", todayDateLine());
  dir.write("CURRENT.DAY", std::string{static_cast<char>(day & 0xFF), static_cast<char>(day >> 8)});
  for (const char* sub : {"IN", "OUT", "OUTBOUND"}) std::filesystem::create_directories(dir.path + sub);
}

// DOOR32.SYS of the node for the caller; emulation 1 is ANSI, 0 plain text.
inline void writeNodeDropFile(const DoorDir& dir, int node, const std::string& name, int emulation = 1) {
  const std::string folder = "node" + std::to_string(node);
  std::filesystem::create_directories(dir.path + folder);
  dir.write(folder + "/door32.sys", "2\n" + std::to_string(kChildSocketFd) + "\n38400\nSome BBS 1.0\n" +
                                        std::to_string(node) + "\n" + name + "\n" + name + "\n100\n60\n" +
                                        std::to_string(emulation) + "\n" + std::to_string(node) + "\n");
}

inline std::unique_ptr<DoorProcess> callNode(const DoorDir& dir, int node) {
  return std::make_unique<DoorProcess>(
      DoorProcess::Channel::Socket, dir.path,
      std::vector<std::string>{"-D", dir.path + "node" + std::to_string(node), "-N", std::to_string(node)});
}

// The keys, then the text they lead to.
inline bool step(DoorProcess& door, const std::string& keys, const std::string& expected) {
  door.mark();
  door.send(keys);
  return door.waitFor(expected);
}

using Callers = std::vector<std::unique_ptr<DoorProcess>>;

// One step for every caller before any takes the next: each sends its keys (keysOf its node,
// callers[0] being node 1), then each must come to the text. The doors answer side by side.
inline void everyone(Callers& callers, const std::function<std::string(int node)>& keysOf, const std::string& expected,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  for (std::size_t i = 0; i < callers.size(); ++i) {
    callers[i]->mark();
    callers[i]->send(keysOf(static_cast<int>(i) + 1));
  }
  for (std::size_t i = 0; i < callers.size(); ++i) {
    ASSERT_TRUE(callers[i]->waitFor(expected, timeout))
        << "node " << i + 1 << " waiting for \"" << expected << "\":\n" << callers[i]->output();
  }
}

inline void everyone(Callers& callers, const std::string& keys, const std::string& expected) {
  everyone(callers, [&](int) { return keys; }, expected);
}

// Waits until one of the texts shows in the output after `from`; the first one's index, -1
// when none came in time.
// The door's answer to a key, on the screen: once output has come since from and no more is
// arriving, the index of the first of texts the screen shows (while it does not show unless, nor
// begin with the rows notAgain holds), or -1 when none does in time. Each reply sends only what
// changed on the screen, so a prompt that stays where it was (the next page's pause) is not sent
// again: the screen tells, not the stream. notAgain, the top rows of the screen the key was
// answered on, keeps a screen the door passes through on its way (a window taken away while it
// waits for a file another node holds) from counting as the answer.
// The top rows of a screen (as DoorProcess::screen gives it): a message's header and first line.
inline std::string topRows(const std::string& screen, int rows) {
  return screen.substr(0, static_cast<std::size_t>(rows) * (od::kit::kScreenColumns + 1));
}

inline int waitForScreen(DoorProcess& door, std::size_t from, const std::vector<std::string>& texts,
                         const std::string& unless = "", const std::string& notAgain = "",
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::size_t before = door.output().size();
    door.waitFor(std::string("\x01\x02"), std::chrono::milliseconds(20));  // reads what arrives
    if (door.output().size() > from && door.output().size() == before) {
      const std::string& screen = door.screen();
      const bool again = !notAgain.empty() && screen.compare(0, notAgain.size(), notAgain) == 0;
      if ((unless.empty() || screen.find(unless) == std::string::npos) && !again)
        for (std::size_t i = 0; i < texts.size(); ++i)
          if (screen.find(texts[i]) != std::string::npos) return static_cast<int>(i);
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
  }
}

inline int waitForAny(DoorProcess& door, std::size_t from, const std::vector<std::string>& texts,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int best = -1;
    std::size_t bestAt = std::string::npos;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::size_t at = door.output().find(texts[i], from);
      if (at < bestAt) {
        bestAt = at;
        best = static_cast<int>(i);
      }
    }
    if (best >= 0 || std::chrono::steady_clock::now() > deadline) return best;
    // Reads what arrives meanwhile; the text waited for never comes in the stream.
    door.waitFor(std::string("\x01\x02"), std::chrono::milliseconds(20));
  }
}
