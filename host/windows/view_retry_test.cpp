/*
 * Checks the wait before each new try against the count of failed tries, first for failures worth
 * trying again, then for the one kind that is not. No wait at all is an empty optional.
 */
#include "windows/view_retry.h"

#include <gtest/gtest.h>

#include <optional>

namespace vellmoor {
namespace {

using std::chrono::milliseconds;

TEST(ViewRetry, OtherFailuresAreTriedAgainAFewTimesThenTheWindowFails) {
  struct Case {
    int failed;
    std::optional<milliseconds> wait;
  };
  const Case cases[] = {
      {1, milliseconds(500)},
      {2, milliseconds(1000)},
      {3, milliseconds(2000)},
      // The last try failed too: no more.
      {4, std::nullopt},
      {5, std::nullopt},
      // Nothing failed: nothing to try again.
      {0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.failed << " failed");
    EXPECT_EQ(view_retry_wait(c.failed, ViewFailure::Other), c.wait);
  }
}

TEST(ViewRetry, AFolderHeldWithOtherOptionsIsNeverTriedAgain) {
  // The counts 1 to 3 matter most here, as they would give a wait for the other kind of failure.
  for (int failed = 0; failed <= kViewTries; ++failed) {
    SCOPED_TRACE(testing::Message() << failed << " failed");
    EXPECT_EQ(view_retry_wait(failed, ViewFailure::InvalidState), std::nullopt);
  }
}

}  // namespace
}  // namespace vellmoor
