/*
 * Checks the end of a run in three stages: the bare rule on hand-made removals, then RunStatus
 * across several calls, then the rule on removals from a real registry. The removals are written
 * as {removed, remaining}, and an empty status means that the run goes on.
 */
#include "windows/run_exit.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(RunExit, TheRunEndsWithTheLastWindowAndSaysHowItWent) {
  struct Case {
    const char* name;
    WindowRegistry::Removal removal;
    WindowGone how;
    std::optional<int> status;
  } cases[] = {
      {"the last window closed", {true, 0}, WindowGone::Closed, 0},
      {"a window closed, another left", {true, 1}, WindowGone::Closed, std::nullopt},
      {"the game window not made, the launcher still open",
       {true, 1},
       WindowGone::NotMade,
       std::nullopt},
      {"the game window not made after the launcher closed on Play",
       {true, 0},
       WindowGone::NotMade,
       kRunFailed},
      {"a label that was not there", {false, 0}, WindowGone::Closed, std::nullopt},
      {"a label that was not there, not made", {false, 0}, WindowGone::NotMade, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(exit_status_after(c.removal, c.how), c.status) << c.name;
}

TEST(RunExit, AFailedRunNeverEndsWithZero) {
  RunStatus closed;
  EXPECT_FALSE(closed.ends_after({true, 1}, WindowGone::Closed));
  EXPECT_TRUE(closed.ends_after({true, 0}, WindowGone::Closed));
  EXPECT_EQ(closed.status(), 0);

  // ends_after still answers true here, but the 0 of a closed last window does not replace the 101
  // that fail() set.
  RunStatus failed;
  failed.fail();
  EXPECT_TRUE(failed.ends_after({true, 0}, WindowGone::Closed));
  EXPECT_EQ(failed.status(), kRunFailed);

  // Without an earlier fail(), the status comes from how the last window went.
  RunStatus not_made;
  EXPECT_TRUE(not_made.ends_after({true, 0}, WindowGone::NotMade));
  EXPECT_EQ(not_made.status(), kRunFailed);
  not_made.fail(3);  // a later failure says how the run ended
  EXPECT_EQ(not_made.status(), 3);
}

// The registry's count is what the rule reads: removing one of two, then the other.
TEST(RunExit, FollowsTheRegistry) {
  WindowRegistry registry;
  ASSERT_TRUE(registry.try_register("main"));
  ASSERT_TRUE(registry.try_register("game"));
  // `game` is still registered, so the count is 1 and the run goes on.
  EXPECT_EQ(exit_status_after(registry.remove("main"), WindowGone::Closed), std::nullopt);
  EXPECT_EQ(exit_status_after(registry.remove("game"), WindowGone::NotMade), kRunFailed);
}

}  // namespace
}  // namespace vellmoor
