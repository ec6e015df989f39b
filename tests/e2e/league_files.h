// The files the end-to-end league tests write and read: player records as PLAYER.DAT holds
// them, today's date line as the date file holds it, and the mailer's part done by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "fidonet/netmail_message.h"
#include "messages/message_record.h"
#include "players/player_record.h"

struct E2ePlayer {
  const char* handle;
  const char* userName;
  int homeBbs = 0;
  std::uint32_t wealth = 0;
  int recordNo = 0;
  int lastDay = 0;
};

inline std::string playerImage(const E2ePlayer& p) {
  PlayerRecord r = emptyPlayerRecord();
  setRecordString(r.handle, sizeof r.handle, p.handle);
  setRecordString(r.userName, sizeof r.userName, p.userName);
  r.homeBbs = static_cast<std::int16_t>(p.homeBbs);
  r.recordNo = static_cast<std::int16_t>(p.recordNo);
  r.lastDay = static_cast<std::int16_t>(p.lastDay);
  r.wealth = p.wealth;
  std::uint8_t bytes[kPlayerRecordSize];
  encodePlayerRecord(r, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline std::vector<PlayerRecord> storedPlayers(const DoorDir& dir) {
  const std::string file = dir.read("PLAYER.DAT");
  std::vector<PlayerRecord> records;
  for (std::size_t at = 0; at + kPlayerRecordSize <= file.size(); at += kPlayerRecordSize)
    records.push_back(decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(file.data() + at)));
  return records;
}

// A message from a player here to a player of another BBS, as OUT\ZAB_KS_M.<bbs> holds it.
inline messages::OutboundMessage outboundMessage(const E2ePlayer& to, const E2ePlayer& from, const std::string& body) {
  messages::OutboundMessage message{};
  setRecordString(message.addresseeHandle, sizeof message.addresseeHandle, to.handle);
  setRecordString(message.addresseeUserName, sizeof message.addresseeUserName, to.userName);
  message.header = messages::emptyMessageHeader();
  setRecordString(message.header.senderHandle, sizeof message.header.senderHandle, from.handle);
  setRecordString(message.header.senderUserName, sizeof message.header.senderUserName, from.userName);
  message.header.senderHomeBbs = static_cast<std::int16_t>(from.homeBbs);
  message.body = body;
  return message;
}

// Today as the date file holds it once the day's maintenance has run.
inline std::string todayDateLine() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d\r\n", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
  return text;
}

// What the mailer does: the file every netmail of from attaches goes into to's inbound
// directory, and the netmail and the file leave from. localPath turns the name the netmail
// gives into this machine's. Returns how many went.
inline int deliverAttachments(const DoorDir& from, const DoorDir& to,
                              const std::function<std::string(const std::string&)>& localPath =
                                  [](const std::string& name) { return name; }) {
  namespace fs = std::filesystem;
  int delivered = 0;
  for (const auto& entry : fs::directory_iterator(from.path + "netmail")) {
    std::string bytes = from.read("netmail/" + entry.path().filename().string());
    if (bytes.size() < kNetmailHeaderSize) continue;
    const NetmailHeader header = fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    EXPECT_TRUE(header.attribute & netmail_attr::kFileAttached);
    const std::string packet = localPath(header.subject);
    EXPECT_EQ(std::system(("unzip -tq " + packet + " >/dev/null").c_str()), 0) << header.subject;
    fs::copy_file(packet, to.path + "inbound/" + fs::path(packet).filename().string());
    fs::remove(packet);
    fs::remove(entry.path());
    ++delivered;
  }
  return delivered;
}
