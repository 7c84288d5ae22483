/*
 * Works out how much memory a page's engine process may use, as a limit in MiB. A chosen text that
 * reads as a number in range wins outright; otherwise half the machine's memory, clamped, is used.
 * A refused text still yields a working limit, with the warning telling why it was passed over.
 */
#include "config/web_memory_limit.h"

#include <algorithm>
#include <charconv>

namespace vellmoor {

namespace {

constexpr std::uint64_t kMib = 1024 * 1024;
constexpr std::uint64_t kUnknownMachineMib = 4096;  // taken as a small machine's memory

// from_chars skips no spaces and takes no minus sign here, and the check on `end` refuses
// leftovers such as the M of "400M".
std::optional<std::uint32_t> read_mib(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < kSmallestChosenMib ||
      value > kLargestChosenMib)
    return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

MemoryLimitChoice web_memory_limit(std::uint64_t physical_bytes,
                                   std::optional<std::string_view> chosen) {
  MemoryLimitChoice choice;
  if (chosen) {
    if (auto mib = read_mib(*chosen)) {
      choice.limit.limit_mib = *mib;
      return choice;
    }
    choice.warning = std::string(kMemoryLimitVariable) + "=" + std::string(*chosen) +
                     " is not a whole number of MiB from " + std::to_string(kSmallestChosenMib) +
                     " to " + std::to_string(kLargestChosenMib) +
                     "; the limit is taken from the machine's memory";
  }
  // 24 GiB is 24576 MiB; its half, 12288, is clamped to 8192 before the narrowing cast.
  const std::uint64_t machine_mib = physical_bytes ? physical_bytes / kMib : kUnknownMachineMib;
  choice.limit.limit_mib = static_cast<std::uint32_t>(
      std::clamp<std::uint64_t>(machine_mib / 2, kSmallestLimitMib, kLargestLimitMib));
  return choice;
}

}  // namespace vellmoor
