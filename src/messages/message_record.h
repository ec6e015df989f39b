// The stored message and the outbound league message record, and their codecs.
//
// A player's message file (<recordNo>.MSG) is a plain sequence of stored messages, oldest first,
// with no header, count or terminator. A stored message is a MessageHeader of 76 bytes followed
// by the body of N bytes, without terminator:
//
//   offset  width  field
//   0       21     sender's handle (NUL-terminated within the field)
//   21      51     sender's user name
//   72      2      sender's home BBS, int16
//   74      2      N, the body length, int16
//   76      N      the body
//
// An outbound message file (OUT\ZAB_KS_M.<bbs>) is a sequence of OutboundMessage records: the
// addressee's handle (21) and user name (51), then a stored message exactly as above.
//
// Integers are little-endian and every field is encoded by itself. The bytes after a string's
// NUL are kept as they came, so decoding and encoding again gives back the bytes read, and a
// message passed on through the league leaves as it arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace messages {

constexpr std::size_t kMessageHeaderSize = 76;
constexpr std::size_t kAddresseeSize = 72;      // what leads a stored message in an outbound file
constexpr std::size_t kMessageBodySize = 3750;  // the body buffer; no body this program writes is longer

struct MessageHeader {
  char senderHandle[21];
  char senderUserName[51];
  std::int16_t senderHomeBbs;
  std::int16_t bodyLength;  // N; from another system it may be anything, negative included
};

struct OutboundMessage {
  char addresseeHandle[21];
  char addresseeUserName[51];
  MessageHeader header;
  std::string body;
};

// Offsets within a stored message.
namespace message_layout {
constexpr std::size_t kSenderHandleAt = 0;
constexpr std::size_t kSenderUserNameAt = 21;
constexpr std::size_t kSenderHomeBbsAt = 72;
constexpr std::size_t kBodyLengthAt = 74;
constexpr std::size_t kBodyAt = 76;
}  // namespace message_layout

MessageHeader emptyMessageHeader();
void encodeMessageHeader(const MessageHeader& header, std::uint8_t out[kMessageHeaderSize]);
MessageHeader decodeMessageHeader(const std::uint8_t in[kMessageHeaderSize]);

// Header and body as one record, the header's bodyLength set to the body's size.
std::string encodeStoredMessage(MessageHeader header, std::string_view body);
std::string encodeOutboundMessage(const OutboundMessage& message);

// One stored message found in the bytes of a message file.
struct StoredMessageView {
  MessageHeader header;
  std::string_view body;    // at most kMessageBodySize bytes, never past the data
  std::size_t next = 0;     // where the following record starts
  bool damaged = false;     // the record's length did not fit (see scanStoredMessage)
};

// Reads the stored message at offset `at` of a message file's bytes; false when nothing is left.
// Damaged records keep the reader in step as well as can be: a header cut short is filled with
// zeros; a negative length counts as an empty body; a body longer than the buffer is cut to it
// and the rest of the record skipped; a length past the end of the data takes what is there
// and ends the file.
bool scanStoredMessage(std::string_view data, std::size_t at, StoredMessageView& out);
// The same for an outbound record; the addressee fields come first, then the stored message.
struct OutboundMessageView {
  char addresseeHandle[21];
  char addresseeUserName[51];
  StoredMessageView message;
};
bool scanOutboundMessage(std::string_view data, std::size_t at, OutboundMessageView& out);

}  // namespace messages
