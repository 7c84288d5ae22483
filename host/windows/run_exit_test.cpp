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

// The registry's count is what the rule reads: removing one of two, then the other.
TEST(RunExit, FollowsTheRegistry) {
  WindowRegistry registry;
  ASSERT_TRUE(registry.try_register("main"));
  ASSERT_TRUE(registry.try_register("game"));
  EXPECT_EQ(exit_status_after(registry.remove("main"), WindowGone::Closed), std::nullopt);
  EXPECT_EQ(exit_status_after(registry.remove("game"), WindowGone::NotMade), kRunFailed);
}

}  // namespace
}  // namespace vellmoor
