// Packing one netmail for the BSO outbound.
#include "fidonet/netmail_packet.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/identity.h"
#include "fidonet/bso_outbound.h"
#include "fidonet/bso_packet.h"
#include "fidonet/ftn_packet.h"
#include "fidonet/msgid_serial.h"
#include "fidonet/netmail_message.h"
#include "platform/clock.h"

namespace fidonet {
namespace {

bool beyondAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

LeagueResult sendNetmailPacket(const std::string& outbound, const LeagueInfo& info, const LeagueNode& node,
                               std::string_view text) {
  if (!bsoOutboundExists(outbound)) return kMissingBsoOutbound;
  const FidoAddress from = league::parseAddress(info.address);
  FidoAddress to = league::parseAddress(node.address);
  // An addressee written without a zone is in this BBS's zone, as its queue folder is.
  if (to.zone == 0) to.zone = from.zone;

  const std::optional<std::uint32_t> serial = nextMsgidSerial();
  if (!serial) return kGeneralFailure;
  const std::tm now = platform::clock().localTime();

  PackedNetmail message;
  message.orig = from;
  message.dest = to;
  message.attribute = netmail_attr::kPrivate;
  if (info.crash) message.attribute |= netmail_attr::kCrash;
  if (info.fileAttach) message.attribute |= netmail_attr::kFileAttached;
  message.dateTime = netmailDateTime(now);
  message.toName = info.toName;
  message.fromName = info.fromName;
  // An attached file travels beside the packet, so the packed subject names it without the
  // path of this machine, as a tosser writes it.
  message.subject = info.fileAttach ? baseName(info.subject) : info.subject;
  PacketBodyParts body;
  body.to = to;
  body.from = from;
  body.text = text;
  body.serial = *serial;
  body.pid = identity::kProgramName;
  body.highCharacters = beyondAscii(text) || beyondAscii(info.subject) || beyondAscii(info.toName) ||
                        beyondAscii(info.fromName);
  body.killFileSent = info.killFileSent != 0;
  message.body = packetNetmailBody(body);

  PacketHeader header;
  header.orig = from;
  header.dest = to;
  header.created = now;
  header.password = node.packetPassword;
  BsoAttachment attachment;
  if (info.fileAttach) attachment = BsoAttachment{info.subject, info.killFileSent != 0};
  return addToBsoPacket(outbound, from.zone, bsoFlavour(info.hold != 0, info.crash != 0), header,
                        encodePackedNetmail(message), attachment);
}

}  // namespace fidonet
