// This BBS's signing key pair for the league's packets (Ed25519, libsodium), and the text form
// in which public keys are written into INTERBBS.CFG and handed from sysop to sysop.
//
// The pair lives in the door directory: ZAB_KS.KEY holds the 64-byte secret key, readable by
// the door's own account only, and is made the first time the door needs it. The secret key
// never leaves that file: no packet, log line or screen shows it. ZAB_KS.PUB holds the public
// key as the line the coordinator pastes into this BBS's block of INTERBBS.CFG
// ("LinkKey <64 hex digits>"), and is written again from the secret key whenever it is missing.
//
// A pair that disagrees with itself signs nothing: a secret key whose stored public half is not
// the one its seed gives (a damaged file), a ZAB_KS.PUB with another key, or, in a signed league,
// an INTERBBS.CFG whose key for this BBS (its LinkKey, and the CoordinatorKey when this BBS is
// the coordinator) is another. Every partner would refuse what it signs, so the run says what to
// mend, once, and its packets go unsigned.
//
// In memory the secret key lives in libsodium's guarded allocation: its pages are locked (kept
// out of swap and out of core dumps), read-only while it is held, and wiped when it goes, which
// is as soon as the packet it signs is signed.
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

// The 64 bytes of a secret key (seed, then public key) in guarded memory, zero when made; wiped
// and given back when it goes. Moved, never copied. Throws std::bad_alloc when no memory is left.
class SecretKey {
 public:
  SecretKey();
  ~SecretKey();
  SecretKey(SecretKey&& other) noexcept;
  SecretKey& operator=(SecretKey&& other) noexcept;
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;

  // Writable until makeReadOnly; a write after it faults.
  std::uint8_t* data() { return bytes_; }
  const std::uint8_t* data() const { return bytes_; }
  static constexpr std::size_t size() { return kSecretKeyBytes; }
  void makeReadOnly();

 private:
  std::uint8_t* bytes_;  // nullptr once moved from
};

struct KeyPair {
  PublicKey publicKey{};
  SecretKey secretKey;
};

// False when the library cannot start (no source of randomness): nothing can be signed.
bool cryptoReady();
// The key pair of this door directory, made (and announced on the screen and in the log with its
// public key) when there is none. nullptr when it can be neither read nor made, or disagrees
// with ZAB_KS.PUB or INTERBBS.CFG (read by then); that is shown and logged once a run, and the
// run gets no pair after it.
const KeyPair* ownKeyPair();
// Wipes the secret key held; the next ownKeyPair reads it again from its file.
void releaseOwnKeyPair();
// At the start of a run, once INTERBBS.CFG is read: the key files checked as ownKeyPair checks
// them, so that a pair that disagrees is told of before anything is sent. A missing ZAB_KS.KEY
// is left to be made when it is first needed.
void checkOwnKeyPair();
// Forgets the pair and what was said of it, for a run that changes its door directory (tests).
void forgetOwnKeyPair();

// 64 lower-case hex digits.
std::string publicKeyText(const PublicKey& key);
// 64 hex digits in either case, nothing else (blanks around them aside); nullopt otherwise.
std::optional<PublicKey> parsePublicKey(std::string_view text);
// "LinkKey <hex>" of this BBS, making the pair when missing; "" when there is none or ZAB_KS.KEY
// is damaged (a key that only disagrees with ZAB_KS.PUB or INTERBBS.CFG still has its line).
std::string ownPublicKeyLine();

}  // namespace league
