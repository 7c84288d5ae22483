/*
 * Checks web_memory_limit in two ways: a table of machine sizes and chosen texts against the limit
 * and warning they give, and the order of the threshold fractions that come with a limit. The
 * function takes both inputs as arguments, so no row depends on the real machine or its
 * environment.
 */
#include "config/web_memory_limit.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

constexpr std::uint64_t kGib = 1024ull * 1024 * 1024;

TEST(WebMemoryLimit, HalfTheMachineClampedOrTheChosenValue) {
  struct Case {
    const char* name;
    std::uint64_t physical;
    std::optional<std::string_view> chosen;
    std::uint32_t limit_mib;
    bool warns;
  };
  // Rows sit on both sides of each bound: 64 is taken and 63 refused, and 1048577 is one past the
  // largest choice. A refused text must give the limit its machine would have without it. For the
  // odd size, 6 GiB and 3 MiB are 6147 MiB, whose half is cut to 3073.
  const Case cases[] = {
      {"24 GiB machine: clamped to 8 GiB", 24 * kGib, std::nullopt, 8192, false},
      {"8 GiB machine: half", 8 * kGib, std::nullopt, 4096, false},
      {"4 GiB machine: half", 4 * kGib, std::nullopt, 2048, false},
      {"1 GiB machine: at least 1 GiB", 1 * kGib, std::nullopt, 1024, false},
      {"odd size rounds down", 6 * kGib + 3 * 1024 * 1024, std::nullopt, 3073, false},
      {"unknown memory: a small machine's", 0, std::nullopt, 2048, false},
      {"chosen value wins over the machine", 24 * kGib, "400", 400, false},
      {"chosen may exceed the clamp", 24 * kGib, "16384", 16384, false},
      {"smallest chosen", 24 * kGib, "64", 64, false},
      {"too small is refused", 24 * kGib, "63", 8192, true},
      {"zero is refused", 8 * kGib, "0", 4096, true},
      {"too large is refused", 24 * kGib, "1048577", 8192, true},
      {"a unit is refused", 24 * kGib, "400M", 8192, true},
      {"a sign is refused", 24 * kGib, "-400", 8192, true},
      {"empty is refused", 24 * kGib, "", 8192, true},
      {"spaces are refused", 24 * kGib, " 400", 8192, true},
      {"overflowing digits are refused", 24 * kGib, "99999999999999999999999", 8192, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLimitChoice choice = web_memory_limit(c.physical, c.chosen);
    EXPECT_EQ(choice.limit.limit_mib, c.limit_mib);
    EXPECT_EQ(!choice.warning.empty(), c.warns) << choice.warning;
    if (c.warns) {
      // Each row that warns has a chosen text, so `chosen` may be dereferenced here.
      EXPECT_NE(choice.warning.find("VELLMOOR_WEB_MEMORY_LIMIT_MIB=" + std::string(*c.chosen)),
                std::string::npos);
    }
  }
}

TEST(WebMemoryLimit, ThresholdsAreInTheOrderTheEngineRequires) {
  // The engine refuses thresholds out of order: 0 < conservative < strict < kill.
  const WebMemoryLimit limit = web_memory_limit(8 * kGib, std::nullopt).limit;
  EXPECT_GT(limit.conservative, 0.0);
  EXPECT_LT(limit.conservative, limit.strict);
  EXPECT_LT(limit.strict, 1.0);
  EXPECT_LT(limit.strict, limit.kill);
  EXPECT_GT(limit.poll_seconds, 0.0);
}

}  // namespace
}  // namespace vellmoor
