// The packet codec byte for byte: a packet made by hand from the type 2+ layout (header, one
// packed netmail, the end), and the rules that keep every string a tosser reads within its field.
#include <gtest/gtest.h>

#include <string>

#include "fidonet/ftn_packet.h"
#include "support/ftn_packet_reader.h"

namespace {

// A literal's bytes, NULs inside it included.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

TEST(FtnPacket, HeaderAndMessageAreByteForByteTheTypeTwoPlusLayout) {
  PacketHeader header;
  header.orig = league::parseAddress("1:100/1");
  header.dest = league::parseAddress("2:200/3.4");
  header.created.tm_year = 126;  // 2026
  header.created.tm_mon = 2;     // March
  header.created.tm_mday = 5;
  header.created.tm_hour = 7;
  header.created.tm_min = 8;
  header.created.tm_sec = 9;
  header.password = "SECRETXYZ";  // the ninth character has no room
  std::uint8_t encoded[kPacketHeaderSize];
  fidonet::encodePacketHeader(header, encoded);
  const std::string expectedHeader = bytes(
      "\x01\x00" "\x03\x00"                   // origNode, destNode
      "\xEA\x07" "\x02\x00" "\x05\x00"        // 2026, month 2 (March), day 5
      "\x07\x00" "\x08\x00" "\x09\x00"        // 07:08:09
      "\x00\x00" "\x02\x00"                   // baud 0, packet type 2
      "\x64\x00" "\xC8\x00"                   // origNet 100, destNet 200
      "\xFE" "\x01"                           // product code, major revision
      "SECRETXY"                              // password, eight bytes
      "\x01\x00" "\x02\x00"                   // qOrigZone, qDestZone
      "\x00\x00"                              // auxNet
      "\x00\x01"                              // capability word, byte-swapped
      "\x00" "\x1E"                           // product code high, minor revision 30
      "\x01\x00"                              // capability word: type 2+
      "\x01\x00" "\x02\x00"                   // origZone, destZone
      "\x00\x00" "\x04\x00"                   // origPoint, destPoint 4
      "\x00\x00\x00\x00");                    // product data
  ASSERT_EQ(expectedHeader.size(), kPacketHeaderSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(encoded), sizeof encoded), expectedHeader);
  const PacketHeader decoded = fidonet::decodePacketHeader(encoded);
  EXPECT_EQ(decoded.dest.point, 4);
  EXPECT_EQ(decoded.orig.net, 100);
  EXPECT_EQ(decoded.password, "SECRETXY");

  fidonet::PacketBodyParts parts;
  parts.to = header.dest;
  parts.from = header.orig;
  parts.text = "Hello\r\nthere\n";
  parts.serial = 0xABCD;
  parts.pid = "Kestrova v1.30";
  PackedNetmail message;
  message.orig = header.orig;
  message.dest = header.dest;
  message.attribute = 0x0001 | 0x0002 | 0x0080 | 0x0100 | 0x0200;  // private crash kill/sent local hold
  message.dateTime = "05 Mar 26  07:08:09";
  message.toName = "Sysop";
  message.fromName = "Hub Sysop";
  message.subject = "News";
  message.body = fidonet::packetNetmailBody(parts);
  const std::string expectedMessage = bytes(
      "\x02\x00"                              // message type 2
      "\x01\x00" "\x03\x00"                   // origNode, destNode
      "\x64\x00" "\xC8\x00"                   // origNet, destNet
      "\x03\x00"                              // private and crash travel; the rest stays home
      "\x00\x00"                              // cost
      "05 Mar 26  07:08:09\0"
      "Sysop\0" "Hub Sysop\0" "News\0"
      "\x01TOPT 4\r"
      "\x01INTL 2:200/3 1:100/1\r"
      "\x01MSGID: 1:100/1 0000abcd\r"
      "\x01PID: Kestrova v1.30\r"
      "Hello\rthere\r\0");
  EXPECT_EQ(fidonet::encodePackedNetmail(message), expectedMessage);

  // And a strict reader takes the whole of it.
  const ReadPacket read = readFtnPacket(expectedHeader + expectedMessage + std::string(2, '\0'));
  ASSERT_TRUE(read.readable) << read.fault;
  ASSERT_EQ(read.messages.size(), 1u);
  EXPECT_EQ(read.messages[0].lines, (std::vector<std::string>{"Hello", "there"}));
}

TEST(FtnPacket, StringsAreCutToTheirFieldsAndNoNulOrKludgeHidesInThem) {
  PackedNetmail message;
  message.dateTime = "05 Mar 26  07:08:09 and more";
  message.toName = std::string(40, 'T');
  message.fromName = bytes("Sys\0op");
  message.subject = std::string(80, 'S');
  message.body = bytes("\x01INTL 1:1/1 1:1/2\rtext\0more");
  const std::string encoded = fidonet::encodePackedNetmail(message);
  std::uint8_t header[kPacketHeaderSize];
  fidonet::encodePacketHeader(PacketHeader{}, header);
  const ReadPacket read =
      readFtnPacket(std::string(reinterpret_cast<const char*>(header), sizeof header) + encoded + std::string(2, '\0'));
  ASSERT_TRUE(read.readable) << read.fault;
  const ReadPackedMessage& m = read.messages.at(0);
  EXPECT_EQ(m.dateTime, "05 Mar 26  07:08:09");
  EXPECT_EQ(m.toName, std::string(35, 'T'));
  EXPECT_EQ(m.fromName, "Sys");
  EXPECT_EQ(m.subject, std::string(71, 'S'));
  EXPECT_EQ(m.lines, (std::vector<std::string>{"textmore"}));

  EXPECT_EQ(fidonet::packetText(bytes("a\0b\r\n\x01MSGID: x\n\x8D\x82\r\x01")),
            std::string("ab\r@MSGID: x\r\x8D\x82\r@"));
}

}  // namespace
