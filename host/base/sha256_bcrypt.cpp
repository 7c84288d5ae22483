#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <array>
#include <cstdio>
#include <limits>

#include "base/sha256.h"

namespace vellmoor {

namespace {

Error bcrypt_error(const char* function, NTSTATUS status) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(status));
  return Error{std::string("cannot compute a SHA-256 digest: ") + function + " failed with " +
               code};
}

}  // namespace

Result<std::string> sha256_hex(std::string_view bytes) {
  // BCryptHash takes the length as a ULONG; nothing the host keys comes near that.
  if (bytes.size() > std::numeric_limits<ULONG>::max())
    return Error{"cannot compute a SHA-256 digest: the input is too long"};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  const NTSTATUS opened =
      BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
  if (opened < 0) return bcrypt_error("BCryptOpenAlgorithmProvider", opened);
  std::array<UCHAR, 32> digest{};
  // BCryptHash only reads the input, whatever its parameter's type says.
  const NTSTATUS hashed =
      BCryptHash(algorithm, nullptr, 0, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                 static_cast<ULONG>(bytes.size()), digest.data(), digest.size());
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (hashed < 0) return bcrypt_error("BCryptHash", hashed);
  constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (UCHAR byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0f];
  }
  return hex;
}

}  // namespace vellmoor
