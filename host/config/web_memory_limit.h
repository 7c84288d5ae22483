// How much memory the engine process of one page may use. Past the limit's thresholds the
// engine releases caches, harder and harder; at the kill threshold it stops the page, and the
// window says so. Half the machine's memory keeps one page from taking the machine into swap
// and leaves room for the launcher's own page, the desktop and the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellmoor {

// The environment variable a packager (or a test) sets to choose the limit in MiB.
constexpr std::string_view kMemoryLimitVariable = "VELLMOOR_WEB_MEMORY_LIMIT_MIB";

struct WebMemoryLimit {
  std::uint32_t limit_mib = 0;
  double conservative = 0.5;  // fractions of the limit where the engine starts releasing memory
  double strict = 0.75;
  double kill = 1.0;  // where it stops the page
  // How often the engine measures the page's memory: its own default. Every measurement costs
  // the idle page some milliseconds; every 2 s made an idle launcher use five times the CPU of
  // a bare web view, for a page that seldom grows faster than this can catch.
  double poll_seconds = 30.0;
  bool operator==(const WebMemoryLimit&) const = default;
};

struct MemoryLimitChoice {
  WebMemoryLimit limit;
  std::string warning;  // a line for stderr when the variable's value was not used; else empty
};

constexpr std::uint32_t kSmallestLimitMib = 1024;     // 1 GiB
constexpr std::uint32_t kLargestLimitMib = 8 * 1024;  // 8 GiB
constexpr std::uint32_t kSmallestChosenMib = 64;      // what the variable may set
constexpr std::uint32_t kLargestChosenMib = 1 << 20;  // 1 TiB

// `physical_bytes` is the machine's memory (0 when unknown); `chosen` the variable's value.
MemoryLimitChoice web_memory_limit(std::uint64_t physical_bytes,
                                   std::optional<std::string_view> chosen);

}  // namespace vellmoor
