#include "windows/window_activation.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(WindowActivation, TheLauncherWindowFirstThenTheGameThenTheFirstOther) {
  struct Case {
    std::vector<std::string> open;
    std::optional<std::string> forward;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"main"}, "main"},
      {{"game", "main"}, "main"},
      {{"extra", "game", "main"}, "main"},
      // The launcher closed itself on Play.
      {{"game"}, "game"},
      {{"extra", "game"}, "game"},
      {{"zeta", "alpha"}, "zeta"},
      // Labels are exact: none of these is the launcher's or the game's window.
      {{"Main", "game2", "GAME"}, "Main"},
      {{"Main", "game"}, "game"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window_to_bring_forward(c.open), c.forward) << ::testing::PrintToString(c.open);
  }
}

}  // namespace
}  // namespace vellmoor
