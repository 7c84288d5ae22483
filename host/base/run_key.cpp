/*
 * Turns random bytes from the operating system into a printable key. make_run_key has one body per
 * platform; both fill a 16-byte array and pass it to z85_encode, and both return an error instead
 * of a key when the source fails. On Windows the generator is looked up at run time first, and
 * BCryptGenRandom is used only when the lookup finds nothing.
 */
#include "base/run_key.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>
#else
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#endif

#include <array>
#include <cstdio>

namespace vellmoor {

namespace {
constexpr char kZ85Alphabet[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
}

std::string z85_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  // A tail shorter than 4 bytes is left out of the text.
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    char group[5];
    // 85^5 exceeds 2^32, so five digits hold any 4-byte word. They come out lowest first, hence
    // the backward fill: 0x864FD26F leaves remainders 24, 21, 21, 14 and 43, the characters o, l,
    // l, e and H, and reads "Hello".
    for (int digit = 4; digit >= 0; --digit) {
      group[digit] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    text.append(group, 5);
  }
  return text;
}

#ifdef _WIN32

namespace {

using ProcessPrngFn = BOOL(WINAPI*)(PBYTE, SIZE_T);

// The system's preferred generator, which Windows 10 and later export from
// bcryptprimitives.dll. Looked up at run time: older systems (and Wine) lack it, and there the
// same generator is reached through BCryptGenRandom.
ProcessPrngFn process_prng() {
  // Searches only the system directory. The module is not freed, so the returned function pointer
  // stays valid.
  HMODULE module = LoadLibraryExW(L"bcryptprimitives.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return nullptr;
  return reinterpret_cast<ProcessPrngFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "ProcessPrng")));
}

}  // namespace

Result<std::string> make_run_key() {
  std::array<std::uint8_t, 16> bytes{};
  if (ProcessPrngFn prng = process_prng()) {
    if (!prng(bytes.data(), bytes.size()))
      return Error{"cannot read the system's random source: ProcessPrng failed"};
    return z85_encode(bytes);
  }
  const NTSTATUS status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  // Success and informational statuses are not negative.
  if (status < 0) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(status));
    return Error{
        std::string("cannot read the system's random source: BCryptGenRandom failed with ") + code};
  }
  return z85_encode(bytes);
}

#else

Result<std::string> make_run_key() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // May return fewer bytes than asked for, or be interrupted by a signal, so the loop goes on
    // from what is filled.
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Error{std::string("cannot read the system's random source: ") + std::strerror(errno)};
    }
    filled += static_cast<std::size_t>(got);
  }
  return z85_encode(bytes);
}

#endif

}  // namespace vellmoor
