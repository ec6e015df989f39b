// The sysop's broadcast (SENDALL) typed as a sysop types it, and the netmail a tosser put into a
// netmail directory read back, for the end-to-end league tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "fidonet/netmail_message.h"

// SENDALL in doorDir: no attachment, the subject, the text in the editor, saved.
inline void typeSysopBroadcast(const std::string& doorDir, const std::string& subject, const std::string& text) {
  DoorProcess door(DoorProcess::Channel::Pty, doorDir, {"SENDALL"});
  ASSERT_TRUE(door.waitFor("Do you wish to attach a file")) << door.output();
  door.mark();
  door.send("N");
  ASSERT_TRUE(door.waitFor("Enter Subject: ")) << door.output();
  door.mark();
  door.send(subject + "\r");
  ASSERT_TRUE(door.waitFor("(Save, or Abort)")) << door.output();
  door.send(text + "\x1a");
  door.mark();
  door.send("s");
  ASSERT_TRUE(door.waitFor("Finished")) << door.output();
  door.send(" ");
  EXPECT_EQ(door.wait(std::chrono::seconds(30)), 0) << door.output();
}

struct StoredNetmail {
  NetmailHeader header;
  std::string body;
};

// The *.msg files of a netmail directory.
inline std::vector<StoredNetmail> storedNetmails(const std::string& dir) {
  std::vector<StoredNetmail> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 4 || name.substr(name.size() - 4) != ".msg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < kNetmailHeaderSize) continue;
    found.push_back({fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data())),
                     bytes.substr(kNetmailHeaderSize)});
  }
  return found;
}
