// Outbound league message records (OUT\ZAB_KS_M.<bbs>, and the same records inside a packet)
// from the fuzzer's bytes. What must hold: the scan always moves on and stays within the data,
// addressee strings are kept as the bytes came, a body fits the buffer, and an undamaged record
// encodes back to exactly its bytes, so a message passed on leaves as it arrived.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "messages/message_record.h"

using namespace messages;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  OutboundMessageView view;
  for (std::size_t at = 0; scanOutboundMessage(bytes, at, view); at = view.message.next) {
    const StoredMessageView& m = view.message;
    FUZZ_CHECK(m.next > at && m.next <= bytes.size(), "the scan moves on and stays in the data");
    FUZZ_CHECK(m.body.size() <= kMessageBodySize, "a body fits the buffer");
    FUZZ_CHECK(m.body.empty() || (m.body.data() >= bytes.data() && m.body.data() + m.body.size() <= bytes.data() + bytes.size()),
               "a body lies within the data");
    if (at + kAddresseeSize <= bytes.size()) {
      FUZZ_CHECK(std::memcmp(view.addresseeHandle, bytes.data() + at, 21) == 0 &&
                     std::memcmp(view.addresseeUserName, bytes.data() + at + 21, 51) == 0,
                 "the addressee is kept byte for byte");
    }
    if (!m.damaged) {
      OutboundMessage out;
      std::memcpy(out.addresseeHandle, view.addresseeHandle, sizeof out.addresseeHandle);
      std::memcpy(out.addresseeUserName, view.addresseeUserName, sizeof out.addresseeUserName);
      out.header = m.header;
      out.body = std::string(m.body);
      FUZZ_CHECK(encodeOutboundMessage(out) == bytes.substr(at, m.next - at),
                 "an undamaged record encodes back to its bytes");
    }
  }
  return 0;
}
