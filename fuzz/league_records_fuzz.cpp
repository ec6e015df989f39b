// The league's fixed records from the fuzzer's bytes: the routing record (OUT\ZAB_KS_R.DAT and
// ROUTEINF.DAT), the stored netmail header (*.MSG in the netmail directory) and FidoNet
// addresses. What must hold: a routing record gives back every byte; a netmail header decoded,
// encoded and decoded again is the same, its texts within their fields; an address parsed,
// written out and parsed again is the same address.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/fido_address.h"
#include "fidonet/netmail_message.h"
#include "fuzz_check.h"
#include "league/routing_record.h"

namespace {

bool sameHeader(const NetmailHeader& a, const NetmailHeader& b) {
  return a.fromName == b.fromName && a.toName == b.toName && a.subject == b.subject && a.dateTime == b.dateTime &&
         a.timesRead == b.timesRead && a.destNode == b.destNode && a.origNode == b.origNode && a.cost == b.cost &&
         a.origNet == b.origNet && a.destNet == b.destNet && a.destZone == b.destZone && a.origZone == b.origZone &&
         a.destPoint == b.destPoint && a.origPoint == b.origPoint && a.replyTo == b.replyTo &&
         a.attribute == b.attribute && a.nextReply == b.nextReply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= kRoutingRecordSize) {
    std::uint8_t out[kRoutingRecordSize];
    league::encodeRoutingRecord(league::decodeRoutingRecord(data), out);
    FUZZ_CHECK(std::memcmp(out, data, kRoutingRecordSize) == 0, "a routing record gives back every byte");
  }
  if (size >= kNetmailHeaderSize) {
    const NetmailHeader header = fidonet::decodeNetmailHeader(data);
    FUZZ_CHECK(header.fromName.size() <= 35 && header.toName.size() <= 35 && header.subject.size() <= 71 &&
                   header.dateTime.size() <= 19,
               "netmail texts keep their fields");
    std::uint8_t out[kNetmailHeaderSize];
    fidonet::encodeNetmailHeader(header, out);
    FUZZ_CHECK(sameHeader(fidonet::decodeNetmailHeader(out), header), "a netmail header reads back the same");
  }
  const std::string_view text = fuzz::bytesOf(data, std::min<std::size_t>(size, 64));
  const FidoAddress a = league::parseAddress(text);
  const std::string written = std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) +
                              "." + std::to_string(a.point);
  const FidoAddress b = league::parseAddress(written);
  FUZZ_CHECK(a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point,
             "an address written out reads back the same");
  return 0;
}
