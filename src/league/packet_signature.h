// The maker's signature of a league packet: the entry ZAB_KS.SIG, which the BBS that makes a
// packet adds to it and which every hop leaves as it is. Pure codecs: no files, no clock.
//
// What is signed: the league ID, the maker's league number, the time it made the packet
// (milliseconds since 1970), the tournament it belongs to (the number the coordinator's league
// reset moves on; tournament 0, the league's first, is left out of the signed bytes, so that
// packets signed before tournaments were numbered still check) and a BLAKE2b-256 digest of the
// names and contents of every other entry but FROMBBS.DAT, which each hop writes anew. The digest takes the entries in name order,
// each as its name's length (4 bytes), the name, its content's length (8 bytes) and the content,
// lengths little-endian; two entries of one name (in any case) make a packet no signature
// covers.
//
// Entry layout (84 bytes, integers little-endian): "KSSIG1" 0/6, maker 6/2, time 8/8,
// signature 16/64 (Ed25519, detached), tournament 80/4.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/packet_keys.h"
#include "platform/archive.h"

namespace league {

constexpr std::size_t kSignatureEntryBytes = 84;

// "ZAB_KS.SIG": no extraction pattern of the exchange files takes it.
std::string signatureEntryName();

struct PacketSignature {
  int maker = 0;
  std::int64_t madeAt = 0;      // milliseconds since 1970
  std::uint32_t tournament = 0;
  std::string signature;        // 64 bytes
};

// The signature entry of a packet made by maker at madeAt, in tournament, from entries (any
// signature entry and FROMBBS.DAT among them are left out of the digest).
platform::ArchiveEntry signPacket(const std::vector<platform::ArchiveEntry>& entries, std::string_view leagueId,
                                  int maker, std::int64_t madeAt, const KeyPair& keys, std::uint32_t tournament = 0);
// The signature entry of entries decoded; nullopt when there is none or it is malformed.
std::optional<PacketSignature> findSignature(const std::vector<platform::ArchiveEntry>& entries);
// True when signature is makerKey's over entries as they are.
bool verifyPacket(const std::vector<platform::ArchiveEntry>& entries, std::string_view leagueId,
                  const PacketSignature& signature, const PublicKey& makerKey);

}  // namespace league
