// Packets of netmail in a binkd-style outbound.
#include "fidonet/bso_packet.h"

#include <cstdio>
#include <optional>

#include "doorkit/od.h"
#include "fidonet/bso_outbound.h"
#include "platform/atomic_replace.h"
#include "platform/clock.h"
#include "platform/file_contents.h"
#include "platform/file_moves.h"
#include "platform/paths.h"

namespace fidonet {
namespace {

constexpr char kPacketEnd[2] = {'\0', '\0'};
// Names tried for a packet of its own before the write counts as failed.
constexpr int kNameAttempts = 1000;

std::string packetExtension(char flavour) { return std::string(1, flavour == 'f' ? 'o' : flavour) + "ut"; }

void logFailure(const std::string& what, const std::string& path) {
  const std::string line = "BSO: " + what + " " + path;
  od::od_log_write(line.c_str());
}

std::string headerBytes(const PacketHeader& header) {
  std::uint8_t bytes[kPacketHeaderSize];
  encodePacketHeader(header, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A packet that ends as a packet ends, from and to the same addresses with the same password:
// a message added before its end is read with the others.
bool addableTo(const std::string& packet, const std::string& ours) {
  if (packet.size() < kPacketHeaderSize + sizeof kPacketEnd) return false;
  if (packet.compare(packet.size() - sizeof kPacketEnd, sizeof kPacketEnd, kPacketEnd, sizeof kPacketEnd) != 0)
    return false;
  const auto* theirs = reinterpret_cast<const std::uint8_t*>(packet.data());
  if (theirs[18] != 2 || theirs[19] != 0) return false;
  const PacketHeader a = decodePacketHeader(theirs);
  const PacketHeader b = decodePacketHeader(reinterpret_cast<const std::uint8_t*>(ours.data()));
  auto same = [](const FidoAddress& x, const FidoAddress& y) {
    return x.zone == y.zone && x.net == y.net && x.node == y.node && x.point == y.point;
  };
  return same(a.orig, b.orig) && same(a.dest, b.dest) && a.password == b.password;
}

// A free name for a packet of its own in the node's folder.
std::optional<std::string> freePacketName(const BsoNodeHold& node) {
  auto number = static_cast<std::uint32_t>(platform::clock().nowSeconds());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%08lx.pkt", static_cast<unsigned long>(number));
    const std::string path = node.folder() + "/" + name;
    if (!platform::fileExists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

std::string bsoPacketPath(const std::string& outbound, const FidoAddress& to, unsigned ownZone, char flavour) {
  const std::string flow = flowFilePath(outbound, to, ownZone, flavour);
  return flow.substr(0, flow.size() - 3) + packetExtension(flavour);
}

LeagueResult addToBsoPacket(const std::string& outbound, unsigned ownZone, char flavour, const PacketHeader& header,
                            const std::string& message, const BsoAttachment& attachment) {
  if (!bsoOutboundExists(outbound)) return kMissingBsoOutbound;
  const BsoNodeHold node(outbound, header.dest, ownZone);
  if (!node.held()) return kGeneralFailure;

  const std::string ours = headerBytes(header);
  const std::string end(kPacketEnd, sizeof kPacketEnd);
  std::string target = node.path(packetExtension(flavour));
  std::optional<std::string> previous;
  std::string contents;
  std::string flowLines;
  std::string existing;
  if (!platform::fileExists(target)) {
    contents = ours + message + end;
  } else if (platform::readRegularFile(target, existing) && addableTo(existing, ours)) {
    contents = existing.substr(0, existing.size() - end.size()) + message + end;
    previous = std::move(existing);
  } else {
    logFailure("a packet not to be added to, so a new one is started:", target);
    const std::optional<std::string> own = freePacketName(node);
    if (!own) {
      logFailure("no free packet name in", node.folder());
      return kGeneralFailure;
    }
    target = *own;
    contents = ours + message + end;
    flowLines = "^" + target + "\n";
  }
  if (!attachment.path.empty()) flowLines += (attachment.deleteAfterSent ? "^" : "") + attachment.path + "\n";

  if (!platform::replaceFileAtomically(target, contents)) {
    logFailure("cannot write the packet", target);
    return kGeneralFailure;
  }
  if (!flowLines.empty() && !node.appendToFlowFile(flavour, flowLines)) {
    // The message goes whole or not at all: the packet is put back as it was.
    if (previous) platform::replaceFileAtomically(target, *previous);
    else platform::removeFile(target);
    return kGeneralFailure;
  }
  return kLeagueSuccess;
}

}  // namespace fidonet
