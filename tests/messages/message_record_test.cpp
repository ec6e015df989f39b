// The stored-message and outbound codecs against hand-made bytes, and the scanner's way through
// damaged message files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "messages/message_fixtures.h"
#include "messages/message_record.h"

namespace {

using messages::MessageHeader;
using messages::OutboundMessage;
using messages::StoredMessageView;

std::string field(const char* bytes, std::size_t size) { return std::string(bytes, size); }

}  // namespace

TEST(MessageRecord, StoredMessageRoundTripsByteForByteGarbageAfterTheNulIncluded) {
  // Bytes after each string's NUL are what the writer's buffer held; they must travel as they are.
  std::string bytes = storedMessageBytes("Annie", "Ann Smith", -2, "Hi\r\nthere", -1);
  bytes[10] = 'X';
  bytes[20] = '\x7f';
  bytes[60] = '\xee';
  ASSERT_EQ(bytes.size(), 76u + 9);

  StoredMessageView view;
  ASSERT_TRUE(messages::scanStoredMessage(bytes, 0, view));
  EXPECT_STREQ(view.header.senderHandle, "Annie");
  EXPECT_EQ(view.header.senderHandle[10], 'X');
  EXPECT_STREQ(view.header.senderUserName, "Ann Smith");
  EXPECT_EQ(view.header.senderHomeBbs, -2);
  EXPECT_EQ(view.header.bodyLength, 9);
  EXPECT_EQ(view.body, "Hi\r\nthere");
  EXPECT_EQ(view.next, bytes.size());
  EXPECT_FALSE(view.damaged);

  EXPECT_EQ(messages::encodeStoredMessage(view.header, view.body), bytes);
}

TEST(MessageRecord, HeaderFieldsSitAtTheirOffsetsLittleEndian) {
  MessageHeader header = messages::emptyMessageHeader();
  std::strcpy(header.senderHandle, "Bob");
  std::strcpy(header.senderUserName, "Robert");
  header.senderHomeBbs = 0x0307;
  const std::string record = messages::encodeStoredMessage(header, std::string(0x0102, 'z'));
  ASSERT_EQ(record.size(), 76u + 0x0102);
  EXPECT_EQ(record.substr(0, 4), std::string("Bob\0", 4));
  EXPECT_EQ(record.substr(21, 7), std::string("Robert\0", 7));
  EXPECT_EQ(record.substr(72, 4), "\x07\x03\x02\x01");
  EXPECT_EQ(record[76], 'z');
}

TEST(MessageRecord, OutboundRecordIsTheAddresseeThenTheStoredMessage) {
  const std::string stored = storedMessageBytes("Annie", "Ann Smith", 3, "Hello");
  std::string bytes = outboundMessageBytes("Zed", "Zed Zedson", stored);
  bytes[15] = 'q';  // after the addressee handle's NUL

  messages::OutboundMessageView view;
  ASSERT_TRUE(messages::scanOutboundMessage(bytes, 0, view));
  EXPECT_EQ(field(view.addresseeHandle, 21), bytes.substr(0, 21));
  EXPECT_EQ(field(view.addresseeUserName, 51), bytes.substr(21, 51));
  EXPECT_EQ(view.message.body, "Hello");
  EXPECT_EQ(view.message.next, bytes.size());

  OutboundMessage message{};
  std::memcpy(message.addresseeHandle, view.addresseeHandle, 21);
  std::memcpy(message.addresseeUserName, view.addresseeUserName, 51);
  message.header = view.message.header;
  message.body = std::string(view.message.body);
  EXPECT_EQ(messages::encodeOutboundMessage(message), bytes);
}

TEST(MessageRecord, DamagedLengthsKeepTheScannerInStepAndInsideTheData) {
  const std::string next = storedMessageBytes("Next", "", 0, "after");
  struct Case {
    const char* name;
    std::string file;
    std::size_t bodySize;       // what the reader gets
    std::size_t next;           // where it goes on
    bool damaged;
  };
  const std::string big(4000, 'b');
  const Case cases[] = {
      {"negative length: empty body, the next record follows the header",
       storedMessageWithLength("Neg", "", -5) + next, 0, 76, true},
      {"longer than the buffer: cut to 3750, the rest of the record skipped",
       storedMessageWithLength("Big", big, 4000) + next, 3750, 76 + 4000, true},
      {"longer than the file: what is there, then the end",
       storedMessageWithLength("Long", "short", 300), 5, 76 + 5, true},
      {"most negative length", storedMessageWithLength("Min", "", INT16_MIN) + next, 0, 76, true},
      {"header cut short: zeros for the rest", std::string("Torn\0\0\0\0\0\0", 10), 0, 10, true},
      {"well formed", next, 5, next.size(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredMessageView view;
    ASSERT_TRUE(messages::scanStoredMessage(c.file, 0, view));
    EXPECT_EQ(view.body.size(), c.bodySize);
    EXPECT_EQ(view.next, c.next);
    EXPECT_EQ(view.damaged, c.damaged);
    EXPECT_LE(view.next, c.file.size());
    if (view.next < c.file.size()) {
      ASSERT_TRUE(messages::scanStoredMessage(c.file, view.next, view));
      EXPECT_STREQ(view.header.senderHandle, "Next");
      EXPECT_EQ(view.body, "after");
    }
  }
  StoredMessageView view;
  EXPECT_FALSE(messages::scanStoredMessage("", 0, view));
}
