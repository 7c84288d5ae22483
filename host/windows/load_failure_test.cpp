/*
 * Checks how LoadRetries answers failed loads: which ones get the window's own message, what that
 * message says, and how the delay grows. The first test gives each row a new object, so that no
 * earlier failure affects it. The last test keeps one object through all its steps, since the
 * delay depends on the failures counted so far.
 */
#include "windows/load_failure.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellmoor {
namespace {

using F = LoadFailure;

TEST(LoadFailure, WhichFailuresTheWindowAnswersWithItsOwnMessage) {
  struct Case {
    WindowKind kind;
    F failure;
    bool show_message;
  };
  const Case cases[] = {
      {WindowKind::Game, F::Unreachable, true},
      {WindowKind::Game, F::Insecure, true},
      {WindowKind::Game, F::Abandoned, false},
      {WindowKind::Game, F::Other, false},
      {WindowKind::Other, F::Unreachable, true},
      {WindowKind::Other, F::Insecure, true},
      {WindowKind::Other, F::Abandoned, false},
      {WindowKind::Other, F::Other, false},
      // The launcher's page comes from the program itself: it has no website to wait for.
      {WindowKind::Main, F::Unreachable, false},
      {WindowKind::Main, F::Insecure, false},
  };
  for (const Case& c : cases) {
    LoadRetries retries(c.kind);
    const LoadFailureOutcome outcome = retries.on_failure(c.failure);
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", failure "
                                    << static_cast<int>(c.failure));
    EXPECT_EQ(outcome.show_message, c.show_message);
    // Comparing the two truth values works both ways: a message without a retry fails, and so does
    // a retry without a message.
    EXPECT_EQ(outcome.retry_after > 0, c.show_message) << "a message always has its retry";
    EXPECT_EQ(outcome.message.empty(), !c.show_message);
  }
}

TEST(LoadFailure, TheMessageSaysWhatWentWrongInThePlayersWords) {
  LoadRetries game(WindowKind::Game);
  EXPECT_EQ(game.on_failure(F::Unreachable).message,
            "Can't reach the Vellmoor servers. Check your internet connection.\n"
            "The game loads by itself as soon as the servers answer.");
  // This is the second failure on the same object; the count changes the delay but not the text,
  // so sharing the object is harmless.
  const std::string_view insecure = game.on_failure(F::Insecure).message;
  EXPECT_TRUE(
      insecure.starts_with("Can't connect securely to the Vellmoor servers, so the game "
                           "was not loaded."))
      << insecure;
  LoadRetries other(WindowKind::Other);
  EXPECT_TRUE(other.on_failure(F::Unreachable).message.starts_with("Can't reach this page's"));
}

TEST(LoadFailure, RetriesWaitLongerAfterEachFailureUpToHalfAMinuteAndStartOverOnceLoaded) {
  struct Step {
    F failure;
    bool loaded_before;  // a page arrived before this failure
    double retry_after;  // expected; 0 for none
  };
  // The count before each failure picks the delay: 0, 1 and 2 give 5, 10 and 20. The abandoned
  // load leaves the count at 3, so the next gives 30, and higher counts stay on that last entry.
  // Loading sets the count to 0, hence 5 and then 10.
  const std::vector<Step> steps = {
      {F::Unreachable, false, 5},
      {F::Unreachable, false, 10},
      // An insecure connection is retried like a missing one, on the same schedule.
      {F::Insecure, false, 20},
      // A load that was given up neither retries nor counts.
      {F::Abandoned, false, 0},
      {F::Unreachable, false, 30},
      {F::Unreachable, false, 30},
      {F::Unreachable, false, 30},
      {F::Unreachable, true, 5},
      {F::Insecure, false, 10},
  };
  LoadRetries retries(WindowKind::Game);
  int index = 0;
  for (const Step& step : steps) {
    // The reset has to come before the failure of the same step, which is then the first of a new
    // row.
    if (step.loaded_before) retries.on_loaded();
    EXPECT_EQ(retries.on_failure(step.failure).retry_after, step.retry_after) << "step " << index;
    ++index;
  }
}

}  // namespace
}  // namespace vellmoor
