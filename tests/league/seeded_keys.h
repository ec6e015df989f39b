// Key pairs for the league tests, each the same in every run: its seed is one byte repeated.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <iterator>

#include "league/packet_keys.h"

inline league::KeyPair seededKeys(unsigned char seed) {
  EXPECT_TRUE(league::cryptoReady());
  unsigned char bytes[crypto_sign_SEEDBYTES];
  std::fill(std::begin(bytes), std::end(bytes), seed);
  league::KeyPair keys;
  crypto_sign_seed_keypair(keys.publicKey.data(), keys.secretKey.data(), bytes);
  return keys;
}
