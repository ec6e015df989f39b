// Digest, signing and checking of packets.
#include "league/packet_signature.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "common/identity.h"
#include "platform/compare_nocase.h"

namespace league {
namespace {

constexpr char kMagic[] = "KSSIG1";
constexpr std::size_t kMagicBytes = 6;
constexpr std::size_t kDigestBytes = 32;

bool isUnsigned(const std::string& name) {
  return platform::compareNoCase(name.c_str(), "FROMBBS.DAT") == 0 ||
         platform::compareNoCase(name.c_str(), signatureEntryName().c_str()) == 0;
}

void putLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

std::uint64_t getLe(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

// The bytes the signature covers; nullopt when two entries share a name.
std::optional<std::string> signedMessage(const std::vector<platform::ArchiveEntry>& entries, std::string_view leagueId,
                                         int maker, std::int64_t madeAt, std::uint32_t tournament) {
  std::vector<const platform::ArchiveEntry*> covered;
  for (const platform::ArchiveEntry& entry : entries)
    if (!isUnsigned(entry.name)) covered.push_back(&entry);
  std::vector<std::string> names;
  for (const platform::ArchiveEntry* entry : covered) names.push_back(platform::archiveEntryName(entry->name));
  std::vector<std::size_t> order(covered.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  for (std::size_t i = 1; i < order.size(); ++i)
    if (names[order[i]] == names[order[i - 1]]) return std::nullopt;

  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, kDigestBytes);
  for (std::size_t i : order) {
    std::string head;
    putLe(head, names[i].size(), 4);
    head += names[i];
    putLe(head, covered[i]->bytes.size(), 8);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(head.data()), head.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(covered[i]->bytes.data()),
                              covered[i]->bytes.size());
  }
  unsigned char digest[kDigestBytes];
  crypto_generichash_final(&state, digest, sizeof digest);

  std::string message = std::string(identity::kBaseName) + " packet signature 1";
  message.push_back('\0');
  putLe(message, leagueId.size(), 1);
  message += leagueId;
  putLe(message, static_cast<std::uint16_t>(maker), 2);
  putLe(message, static_cast<std::uint64_t>(madeAt), 8);
  if (tournament != 0) {
    message += "tournament";
    putLe(message, tournament, 4);
  }
  message.append(reinterpret_cast<const char*>(digest), sizeof digest);
  return message;
}

}  // namespace

std::string signatureEntryName() { return std::string(identity::kBaseName) + ".SIG"; }

platform::ArchiveEntry signPacket(const std::vector<platform::ArchiveEntry>& entries, std::string_view leagueId,
                                  int maker, std::int64_t madeAt, const KeyPair& keys, std::uint32_t tournament) {
  std::string bytes(kMagic, kMagicBytes);
  putLe(bytes, static_cast<std::uint16_t>(maker), 2);
  putLe(bytes, static_cast<std::uint64_t>(madeAt), 8);
  unsigned char signature[crypto_sign_BYTES] = {};
  if (const std::optional<std::string> message = signedMessage(entries, leagueId, maker, madeAt, tournament))
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message->data()), message->size(),
                         keys.secretKey.data());
  bytes.append(reinterpret_cast<const char*>(signature), sizeof signature);
  putLe(bytes, tournament, 4);
  return {signatureEntryName(), bytes};
}

std::optional<PacketSignature> findSignature(const std::vector<platform::ArchiveEntry>& entries) {
  for (const platform::ArchiveEntry& entry : entries) {
    if (platform::compareNoCase(entry.name.c_str(), signatureEntryName().c_str()) != 0) continue;
    const std::string& bytes = entry.bytes;
    if (bytes.size() != kSignatureEntryBytes || bytes.compare(0, kMagicBytes, kMagic) != 0) return std::nullopt;
    PacketSignature signature;
    signature.maker = static_cast<std::int16_t>(getLe(bytes, 6, 2));
    signature.madeAt = static_cast<std::int64_t>(getLe(bytes, 8, 8));
    signature.signature = bytes.substr(16, crypto_sign_BYTES);
    signature.tournament = static_cast<std::uint32_t>(getLe(bytes, 16 + crypto_sign_BYTES, 4));
    return signature;
  }
  return std::nullopt;
}

bool verifyPacket(const std::vector<platform::ArchiveEntry>& entries, std::string_view leagueId,
                  const PacketSignature& signature, const PublicKey& makerKey) {
  if (!cryptoReady() || signature.signature.size() != crypto_sign_BYTES) return false;
  const std::optional<std::string> message =
      signedMessage(entries, leagueId, signature.maker, signature.madeAt, signature.tournament);
  if (!message) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.signature.data()),
                                     reinterpret_cast<const unsigned char*>(message->data()), message->size(),
                                     makerKey.data()) == 0;
}

}  // namespace league
