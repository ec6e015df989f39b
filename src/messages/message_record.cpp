// The stored-message and outbound-record codecs, and the scanner that walks a message file.
#include "messages/message_record.h"

#include <algorithm>
#include <cstring>

#include "players/player_record.h"

namespace messages {
namespace {

using namespace message_layout;

static_assert(kBodyAt == kMessageHeaderSize);
static_assert(kAddresseeSize == sizeof(OutboundMessage::addresseeHandle) + sizeof(OutboundMessage::addresseeUserName));

const std::uint8_t* bytesOf(std::string_view data) { return reinterpret_cast<const std::uint8_t*>(data.data()); }

}  // namespace

MessageHeader emptyMessageHeader() {
  MessageHeader header;
  std::memset(&header, 0, sizeof header);
  return header;
}

void encodeMessageHeader(const MessageHeader& header, std::uint8_t out[kMessageHeaderSize]) {
  std::memcpy(out + kSenderHandleAt, header.senderHandle, sizeof header.senderHandle);
  std::memcpy(out + kSenderUserNameAt, header.senderUserName, sizeof header.senderUserName);
  putInt16(out + kSenderHomeBbsAt, header.senderHomeBbs);
  putInt16(out + kBodyLengthAt, header.bodyLength);
}

MessageHeader decodeMessageHeader(const std::uint8_t in[kMessageHeaderSize]) {
  MessageHeader header = emptyMessageHeader();
  std::memcpy(header.senderHandle, in + kSenderHandleAt, sizeof header.senderHandle);
  std::memcpy(header.senderUserName, in + kSenderUserNameAt, sizeof header.senderUserName);
  header.senderHomeBbs = getInt16(in + kSenderHomeBbsAt);
  header.bodyLength = getInt16(in + kBodyLengthAt);
  return header;
}

std::string encodeStoredMessage(MessageHeader header, std::string_view body) {
  header.bodyLength = static_cast<std::int16_t>(body.size());
  std::string record(kMessageHeaderSize, '\0');
  encodeMessageHeader(header, reinterpret_cast<std::uint8_t*>(record.data()));
  record.append(body);
  return record;
}

std::string encodeOutboundMessage(const OutboundMessage& message) {
  std::string record(message.addresseeHandle, sizeof message.addresseeHandle);
  record.append(message.addresseeUserName, sizeof message.addresseeUserName);
  record += encodeStoredMessage(message.header, message.body);
  return record;
}

bool scanStoredMessage(std::string_view data, std::size_t at, StoredMessageView& out) {
  if (at >= data.size()) return false;
  std::uint8_t header[kMessageHeaderSize] = {};
  const std::size_t got = std::min(kMessageHeaderSize, data.size() - at);
  std::memcpy(header, bytesOf(data) + at, got);
  out.header = decodeMessageHeader(header);
  out.damaged = got < kMessageHeaderSize || out.header.bodyLength < 0;

  const std::size_t bodyAt = at + got;
  const std::size_t left = data.size() - bodyAt;
  const std::size_t length = out.header.bodyLength < 0 ? 0 : static_cast<std::size_t>(out.header.bodyLength);
  if (length > left || length > kMessageBodySize) out.damaged = true;
  out.body = data.substr(bodyAt, std::min({length, left, kMessageBodySize}));
  out.next = bodyAt + std::min(length, left);
  return true;
}

bool scanOutboundMessage(std::string_view data, std::size_t at, OutboundMessageView& out) {
  if (at >= data.size()) return false;
  std::memset(out.addresseeHandle, 0, sizeof out.addresseeHandle);
  std::memset(out.addresseeUserName, 0, sizeof out.addresseeUserName);
  const std::size_t got = std::min(kAddresseeSize, data.size() - at);
  const std::size_t handleBytes = std::min(got, sizeof out.addresseeHandle);
  std::memcpy(out.addresseeHandle, data.data() + at, handleBytes);
  std::memcpy(out.addresseeUserName, data.data() + at + handleBytes, got - handleBytes);
  if (!scanStoredMessage(data, at + got, out.message)) {
    out.message = StoredMessageView{emptyMessageHeader(), {}, at + got, true};
  }
  return true;
}

}  // namespace messages
