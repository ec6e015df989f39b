// Judging received packets by their maker, and signing this BBS's own.
#include "league/packet_trust.h"

#include <cstdio>
#include <optional>

#include "common/identity.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "common/league_config.h"
#include "league/accepted_packets.h"
#include "league/packet_keys.h"
#include "league/packet_signature.h"
#include "league/routing_record.h"
#include "league/tournament_number.h"
#include "platform/clock.h"
#include "platform/compare_nocase.h"
#include "platform/paths.h"

namespace league {
namespace {

std::optional<PublicKey> makerKey(int maker) {
  if (maker == 1) return parsePublicKey(coordinatorKey);
  for (const LeagueNode& node : leagueInfo.nodes)
    if (node.number == maker) return parsePublicKey(node.key);
  return std::nullopt;
}

// The origin of the packet's routing record, or the last hop without one.
int routingOrigin(const std::vector<platform::ArchiveEntry>& entries, int lastHop) {
  const std::string name = std::string(identity::kBaseName) + "_R.DAT";
  for (const platform::ArchiveEntry& entry : entries)
    if (platform::compareNoCase(entry.name.c_str(), name.c_str()) == 0 && entry.bytes.size() >= kRoutingRecordSize)
      return decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(entry.bytes.data())).origin;
  return lastHop;
}

}  // namespace

bool leagueIsSigned() { return !coordinatorKey.empty(); }

void noteUnsignedLeague() {
  static std::string noted;  // the door directory it was said for
  if (leagueIsSigned() || ownNumber == 0 || noted == platform::doorDir() + "\n") return;
  noted = platform::doorDir() + "\n";
  od::_od_printf("`bright red`     - This league is unsigned: nothing proves which BBS made a packet\n\r");
  od::od_log_write("League unsigned: packets are judged by their routing record (set CoordinatorKey to sign it)");
}

PacketVerdict judgePacket(const std::vector<platform::ArchiveEntry>& entries, int lastHop) {
  PacketVerdict verdict;
  verdict.signedLeague = leagueIsSigned();
  if (!verdict.signedLeague) {
    verdict.accepted = true;
    verdict.maker = routingOrigin(entries, lastHop);
    return verdict;
  }
  const std::optional<PacketSignature> signature = findSignature(entries);
  if (!signature) {
    verdict.maker = routingOrigin(entries, lastHop);
    verdict.reason = "it carries no valid signature";
    return verdict;
  }
  verdict.maker = signature->maker;
  if (signature->maker == ownNumber) {
    verdict.reason = "this BBS made it (come back)";
    return verdict;
  }
  const std::optional<PublicKey> key = makerKey(signature->maker);
  if (!key) {
    verdict.reason = signature->maker == 1 ? "CoordinatorKey is no key" : "INTERBBS.CFG has no LinkKey for its maker";
    return verdict;
  }
  if (!verifyPacket(entries, doorSettings.leagueId, *signature, *key)) {
    verdict.reason = "its signature does not match its contents and maker";
    return verdict;
  }
  verdict.tournament = signature->tournament;
  const std::uint32_t ours = currentTournament();
  if (signature->tournament != ours) {
    verdict.laterTournament = signature->maker == 1 && signature->tournament > ours;
    if (!verdict.laterTournament) {
      verdict.reason = "it belongs to tournament " + std::to_string(signature->tournament) + "; this BBS is in tournament " +
                       std::to_string(ours);
      return verdict;
    }
  }
  switch (acceptPacketTime(signature->maker, signature->madeAt)) {
    case Acceptance::SeenBefore:
      verdict.reason = "it was taken before (a second copy, or an old packet sent again)";
      return verdict;
    case Acceptance::OlderThanWindow:
      verdict.reason = "it is older than the packets remembered from its maker (" +
                       std::to_string(kAcceptWindowMs / (24 * 60 * 60 * 1000)) + " days)";
      return verdict;
    case Acceptance::Taken:
      break;
  }
  verdict.accepted = true;
  return verdict;
}

std::int64_t packetSigningTime(const std::string& archive) {
  std::string bytes;
  platform::ArchiveLimits limits;
  limits.maxEntryBytes = kSignatureEntryBytes;
  if (!platform::archiveReadEntry(archive, signatureEntryName(), bytes, limits)) return 0;
  const std::optional<PacketSignature> signature = findSignature({{signatureEntryName(), bytes}});
  return signature ? signature->madeAt : 0;
}

namespace {

bool signWithOwnKey(const std::string& archive) {
  const KeyPair* keys = ownKeyPair();
  if (!keys) return false;
  platform::ArchiveLimits own;
  own.maxEntryBytes = own.maxTotalBytes = ~0ull >> 1;
  own.maxEntries = ~0ull >> 1;
  const platform::ArchiveContents packet = platform::archiveRead(archive, own);
  if (!packet.opened || !packet.refused.empty()) {
    od::od_log_write("ERROR: the packet could not be read back to be signed; it goes unsigned");
    return false;
  }
  const std::int64_t madeAt = std::max<std::int64_t>(platform::clock().nowSeconds() * 1000, lastAcceptedTime(ownNumber) + 1);
  const platform::ArchiveEntry signature =
      signPacket(packet.entries, doorSettings.leagueId, ownNumber, madeAt, *keys, currentTournament());
  if (!platform::archiveAddEntries(archive, {signature})) {
    od::od_log_write("ERROR: the signature could not be added to the packet; it goes unsigned");
    return false;
  }
  recordOwnSigningTime(ownNumber, madeAt);
  return true;
}

}  // namespace

bool signOwnPacket(const std::string& archive) {
  const bool signedIt = signWithOwnKey(archive);
  releaseOwnKeyPair();  // the secret key is wiped at once; the next packet reads it again
  return signedIt;
}

}  // namespace league
