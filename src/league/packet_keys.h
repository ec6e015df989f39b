// This BBS's signing key pair for the league's packets (Ed25519, libsodium), and the text form
// in which public keys are written into INTERBBS.CFG and handed from sysop to sysop.
//
// The pair lives in the door directory: ZAB_KS.KEY holds the 64-byte secret key, readable by
// the door's own account only, and is made the first time the door needs it. The secret key
// never leaves that file: no packet, log line or screen shows it. ZAB_KS.PUB holds the public
// key as the line the coordinator pastes into this BBS's block of INTERBBS.CFG
// ("LinkKey <64 hex digits>"), and is written again from the secret key whenever it is missing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace league {

constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSecretKeyBytes = 64;

using PublicKey = std::array<std::uint8_t, kPublicKeyBytes>;

struct KeyPair {
  PublicKey publicKey{};
  std::array<std::uint8_t, kSecretKeyBytes> secretKey{};
};

// False when the library cannot start (no source of randomness): nothing can be signed.
bool cryptoReady();
// The key pair of this door directory, made (and announced on the screen and in the log with its
// public key) when there is none. nullptr when it can be neither read nor made; that is shown
// and logged once.
const KeyPair* ownKeyPair();
// Forgets the pair read, for a run that changes its door directory (tests).
void forgetOwnKeyPair();

// 64 lower-case hex digits.
std::string publicKeyText(const PublicKey& key);
// 64 hex digits in either case, nothing else (blanks around them aside); nullopt otherwise.
std::optional<PublicKey> parsePublicKey(std::string_view text);
// "LinkKey <hex>" of this BBS, making the pair when missing; "" when there is none.
std::string ownPublicKeyLine();

}  // namespace league
