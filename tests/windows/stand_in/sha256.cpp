/*
 * Hashes a byte string with one BCrypt call and spells the 32-byte digest as 64 hex characters, or
 * gives an empty string when BCrypt fails.
 */
#include "sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <cstdio>

namespace stand_in {

std::string sha256_hex(std::string_view data) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0) return {};
  unsigned char digest[32] = {};
  const NTSTATUS hashed =
      BCryptHash(algorithm, nullptr, 0, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                 static_cast<ULONG>(data.size()), digest, sizeof(digest));
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (hashed < 0) return {};
  std::string hex;
  for (unsigned char byte : digest) {
    // Two hex digits and the closing null: a byte of 10 gives "0a".
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02x", byte);
    hex += pair;
  }
  return hex;
}

}  // namespace stand_in
