// What the fuzz targets of fuzz/ found, each kept as the small input that showed it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fidonet/netmail_message.h"

// A netmail header from another program whose names fill their 36-byte fields to the last byte
// (no NUL): read, they are 35 characters as every header the door writes, so writing the header
// again and reading it gives the same texts.
TEST(FuzzFindings, NetmailTextsFillingTheirFieldsReadAsTheDoorWritesThem) {
  std::string bytes(kNetmailHeaderSize, '\0');
  bytes.replace(0, 36, std::string(36, 'F'));     // from
  bytes.replace(36, 36, std::string(36, 'T'));    // to
  bytes.replace(72, 72, std::string(72, 'S'));    // subject
  bytes.replace(144, 20, std::string(20, 'D'));   // date
  const NetmailHeader header = fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  EXPECT_EQ(header.fromName, std::string(35, 'F'));
  EXPECT_EQ(header.toName, std::string(35, 'T'));
  EXPECT_EQ(header.subject, std::string(71, 'S'));
  EXPECT_EQ(header.dateTime, std::string(19, 'D'));
  std::uint8_t again[kNetmailHeaderSize];
  fidonet::encodeNetmailHeader(header, again);
  const NetmailHeader back = fidonet::decodeNetmailHeader(again);
  EXPECT_EQ(back.fromName, header.fromName);
  EXPECT_EQ(back.subject, header.subject);
}
