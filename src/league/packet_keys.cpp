// Reading, checking, making and writing the door's key pair.
#include "league/packet_keys.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <utility>

#include "common/identity.h"
#include "common/league_config.h"
#include "doorkit/od.h"
#include "league/packet_trust.h"
#include "platform/file_contents.h"
#include "platform/owner_only_file.h"
#include "platform/paths.h"

namespace league {

SecretKey::SecretKey() {
  // sodium_malloc learns the page size when the library starts.
  bytes_ = cryptoReady() ? static_cast<std::uint8_t*>(sodium_malloc(kSecretKeyBytes)) : nullptr;
  if (!bytes_) throw std::bad_alloc();
  sodium_memzero(bytes_, kSecretKeyBytes);
}

SecretKey::~SecretKey() {
  if (bytes_) sodium_free(bytes_);  // wipes it first, read-only or not
}

SecretKey::SecretKey(SecretKey&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept {
  if (this != &other) {
    if (bytes_) sodium_free(bytes_);
    bytes_ = std::exchange(other.bytes_, nullptr);
  }
  return *this;
}

void SecretKey::makeReadOnly() {
  if (bytes_) sodium_mprotect_readonly(bytes_);
}

namespace {

struct Loaded {
  std::string dir;       // the door directory all below belongs to
  bool refused = false;  // no pair this run: why was said
  std::optional<PublicKey> publicKey;  // of ZAB_KS.KEY, once read whole
  std::optional<KeyPair> pair;         // held from reading to the end of the signing
};

Loaded& loaded() {
  static Loaded state;
  return state;
}

Loaded& loadedForThisDoor() {
  Loaded& state = loaded();
  if (state.dir != platform::doorDir()) {
    forgetOwnKeyPair();
    state.dir = platform::doorDir();
  }
  return state;
}

std::string secretKeyName() { return std::string(identity::kBaseName) + ".KEY"; }
std::string publicKeyName() { return std::string(identity::kBaseName) + ".PUB"; }
std::string secretKeyPath() { return platform::doorPath(secretKeyName()); }
std::string publicKeyPath() { return platform::doorPath(publicKeyName()); }

std::string keyLine(const PublicKey& key) { return "LinkKey " + publicKeyText(key); }

void writePublicKeyFile(const PublicKey& key) {
  platform::writeWholeFile(publicKeyPath(), keyLine(key) + "\r\n");
}

// Shows and logs what is wrong with the pair and how to mend it.
void refuse(const std::string& what, const std::string& fix) {
  od::_od_printf("`bright red`ERROR: %s; packets go unsigned this run\n\r", what.c_str());
  od::_od_printf("`bright red`       %s\n\r", fix.c_str());
  const std::string logged = "ERROR: " + what + "; packets go unsigned this run. " + fix;
  od::od_log_write(logged.c_str());
}

// The pair in the secret key file, its public key made again from the seed: a file whose public
// half is not that one has a bit changed somewhere. nullopt (said) when it is unreadable or
// damaged.
std::optional<KeyPair> readPair(const std::string& path) {
  std::string bytes;
  const bool read = platform::readRegularFile(path, bytes);
  const bool whole = read && bytes.size() == kSecretKeyBytes;
  SecretKey stored;
  if (whole) std::copy(bytes.begin(), bytes.end(), stored.data());
  sodium_memzero(bytes.data(), bytes.size());
  if (!read) {
    refuse(secretKeyName() + " cannot be read", "Let the door's account read it, or restore it from a backup");
    return std::nullopt;
  }
  KeyPair pair;
  if (whole) {
    unsigned char seed[crypto_sign_SEEDBYTES];
    crypto_sign_ed25519_sk_to_seed(seed, stored.data());
    crypto_sign_seed_keypair(pair.publicKey.data(), pair.secretKey.data(), seed);
    sodium_memzero(seed, sizeof seed);
  }
  if (!whole || !std::equal(pair.publicKey.begin(), pair.publicKey.end(), stored.data() + crypto_sign_SEEDBYTES)) {
    refuse(secretKeyName() + " is damaged", "Restore it from a backup, or delete " + secretKeyName() + " and " +
                                                publicKeyName() +
                                                " to make a new pair and send its LinkKey line to the coordinator");
    return std::nullopt;
  }
  return pair;
}

std::optional<KeyPair> readOrMake() {
  const std::string path = secretKeyPath();
  if (platform::fileExists(path)) {
    std::optional<KeyPair> pair = readPair(path);
    if (!pair) return std::nullopt;
    if (!platform::restrictToOwner(path)) od::od_log_write("League key file: its rights could not be narrowed to its owner");
    if (!platform::fileExists(publicKeyPath())) writePublicKeyFile(pair->publicKey);
    return pair;
  }
  KeyPair pair;
  crypto_sign_keypair(pair.publicKey.data(), pair.secretKey.data());
  std::string secret(reinterpret_cast<const char*>(pair.secretKey.data()), pair.secretKey.size());
  const bool made = platform::createOwnerOnlyFile(path, secret);
  sodium_memzero(secret.data(), secret.size());
  if (!made) {
    // Another run may have made it just now: that pair is the one.
    if (platform::fileExists(path)) return readOrMake();
    od::_od_printf("`bright red`ERROR: Couldn't create %s; packets cannot be signed\n\r", secretKeyName().c_str());
    od::od_log_write("ERROR: the league key file cannot be created; packets are not signed");
    return std::nullopt;
  }
  writePublicKeyFile(pair.publicKey);
  const std::string line = keyLine(pair.publicKey);
  od::_od_printf("`bright cyan`     - New league key made. Its public half, for the coordinator's INTERBBS.CFG:\n\r");
  od::_od_printf("`bright white`       %s\n\r", line.c_str());
  const std::string logged = "New league key pair made; public key: " + line;
  od::od_log_write(logged.c_str());
  return pair;
}

// The key ZAB_KS.PUB's LinkKey line names; nullopt when it names none.
std::optional<PublicKey> publicKeyFileKey() {
  std::optional<PublicKey> named;
  readKeywordFile(publicKeyPath(), {"LinkKey"}, [&named](int, const std::string& value) { named = parsePublicKey(value); });
  return named;
}

// Says each place that names another key for this BBS than key: ZAB_KS.PUB and, in a signed
// league, this BBS's block of INTERBBS.CFG and, for the coordinator, its CoordinatorKey. True
// when none does.
bool agreesWithItsNames(const PublicKey& key) {
  bool agrees = true;
  if (platform::fileExists(publicKeyPath()) && publicKeyFileKey() != key) {
    agrees = false;
    refuse(publicKeyName() + " does not match " + secretKeyName(), "Delete " + publicKeyName() + " and it is written again");
  }
  if (!leagueIsSigned() || ownNumber <= 0) return agrees;
  const auto own = std::find_if(leagueInfo.nodes.begin(), leagueInfo.nodes.end(),
                                [](const LeagueNode& node) { return node.number == ownNumber; });
  if (own != leagueInfo.nodes.end() && !own->key.empty() && parsePublicKey(own->key) != key) {
    agrees = false;
    refuse("INTERBBS.CFG's LinkKey for this BBS does not match " + secretKeyName(),
           "Send the LinkKey line of " + publicKeyName() + " to the coordinator's sysop, or restore the key that matches");
  }
  if (ownNumber == 1 && parsePublicKey(coordinatorKey) != key) {
    agrees = false;
    refuse("INTERBBS.CFG's CoordinatorKey does not match " + secretKeyName(),
           "This BBS is the coordinator: set CoordinatorKey to the key of " + publicKeyName() +
               " and send it to every member's sysop, or restore the key that matches");
  }
  return agrees;
}

}  // namespace

bool cryptoReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

const KeyPair* ownKeyPair() {
  Loaded& state = loadedForThisDoor();
  if (state.refused) return nullptr;
  if (!state.pair) {
    std::optional<KeyPair> pair;
    if (cryptoReady()) {
      pair = readOrMake();
    } else {
      od::_od_printf("`bright red`ERROR: no source of randomness; packets cannot be signed\n\r");
      od::od_log_write("ERROR: the crypto library cannot start; packets are not signed");
    }
    if (pair) state.publicKey = pair->publicKey;
    if (pair && !agreesWithItsNames(pair->publicKey)) pair.reset();
    if (!pair) {
      state.refused = true;
      return nullptr;
    }
    state.pair = std::move(pair);
    state.pair->secretKey.makeReadOnly();
  }
  return &*state.pair;
}

void releaseOwnKeyPair() { loaded().pair.reset(); }

void checkOwnKeyPair() {
  if (!platform::fileExists(secretKeyPath())) return;
  ownKeyPair();
  releaseOwnKeyPair();
}

void forgetOwnKeyPair() { loaded() = Loaded{}; }

std::string publicKeyText(const PublicKey& key) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : key) {
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 15]);
  }
  return text;
}

std::optional<PublicKey> parsePublicKey(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.size() != 2 * kPublicKeyBytes) return std::nullopt;
  PublicKey key{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    int value;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else return std::nullopt;
    key[i / 2] = static_cast<std::uint8_t>(key[i / 2] << 4 | value);
  }
  return key;
}

std::string ownPublicKeyLine() {
  ownKeyPair();
  releaseOwnKeyPair();
  const Loaded& state = loaded();
  return state.publicKey ? keyLine(*state.publicKey) : "";
}

}  // namespace league
