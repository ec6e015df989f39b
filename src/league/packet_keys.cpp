// Reading, making and writing the door's key pair.
#include "league/packet_keys.h"

#include <sodium.h>

#include <cctype>

#include "common/identity.h"
#include "doorkit/od.h"
#include "platform/file_contents.h"
#include "platform/owner_only_file.h"
#include "platform/paths.h"

namespace league {
namespace {

struct Loaded {
  std::string dir;  // the door directory the pair belongs to
  bool tried = false;
  std::optional<KeyPair> pair;
};

Loaded& loaded() {
  static Loaded state;
  return state;
}

std::string secretKeyPath() { return platform::doorPath(std::string(identity::kBaseName) + ".KEY"); }
std::string publicKeyPath() { return platform::doorPath(std::string(identity::kBaseName) + ".PUB"); }

std::string keyLine(const PublicKey& key) { return "LinkKey " + publicKeyText(key); }

void writePublicKeyFile(const PublicKey& key) {
  platform::writeWholeFile(publicKeyPath(), keyLine(key) + "\r\n");
}

std::optional<KeyPair> fromSecret(const std::string& bytes) {
  if (bytes.size() != kSecretKeyBytes) return std::nullopt;
  KeyPair pair;
  std::copy(bytes.begin(), bytes.end(), pair.secretKey.begin());
  crypto_sign_ed25519_sk_to_pk(pair.publicKey.data(), pair.secretKey.data());
  return pair;
}

std::optional<KeyPair> readOrMake() {
  const std::string path = secretKeyPath();
  std::string bytes;
  if (platform::fileExists(path)) {
    if (!platform::readRegularFile(path, bytes) || bytes.size() != kSecretKeyBytes) {
      sodium_memzero(bytes.data(), bytes.size());
      od::_od_printf("`bright red`ERROR: %s.KEY is no key of this door; packets cannot be signed\n\r", identity::kBaseName);
      od::od_log_write("ERROR: the league key file cannot be read; packets are not signed");
      return std::nullopt;
    }
    if (!platform::restrictToOwner(path)) od::od_log_write("League key file: its rights could not be narrowed to its owner");
    std::optional<KeyPair> pair = fromSecret(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    if (pair && !platform::fileExists(publicKeyPath())) writePublicKeyFile(pair->publicKey);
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
    od::_od_printf("`bright red`ERROR: Couldn't create %s.KEY; packets cannot be signed\n\r", identity::kBaseName);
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

}  // namespace

bool cryptoReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

const KeyPair* ownKeyPair() {
  Loaded& state = loaded();
  if (state.dir != platform::doorDir()) {
    forgetOwnKeyPair();
    state.dir = platform::doorDir();
  }
  if (!state.tried) {
    state.tried = true;
    if (cryptoReady()) {
      state.pair = readOrMake();
    } else {
      od::_od_printf("`bright red`ERROR: no source of randomness; packets cannot be signed\n\r");
      od::od_log_write("ERROR: the crypto library cannot start; packets are not signed");
    }
  }
  return state.pair ? &*state.pair : nullptr;
}

void forgetOwnKeyPair() {
  Loaded& state = loaded();
  if (state.pair) sodium_memzero(state.pair->secretKey.data(), state.pair->secretKey.size());
  state.pair.reset();
  state.tried = false;
  state.dir.clear();
}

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
  const KeyPair* pair = ownKeyPair();
  return pair ? keyLine(pair->publicKey) : "";
}

}  // namespace league
