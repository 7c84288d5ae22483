/*
 * Feeds timed events to a HangWatch and checks the HangAction that each one gives back. The steps
 * of a case run in order on one watch, so what a step expects rests on the steps before it. The
 * times come from the table and no clock is read, so a case about a long hang finishes at once.
 */
#include "windows/page_hang.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellmoor {
namespace {

// Responsive and Unresponsive both go to `on_responsive`, with true and false; the other three
// have a method each.
enum class Do { Responsive, Unresponsive, Tick, Wait, Reset };

struct Step {
  Do event;
  double at;
  // For Wait this has to be None, because the loop reads no action from `wait`.
  HangAction action;
};

TEST(HangWatch, AsksAfterThePatienceAndDismissesWhenThePageAnswers) {
  using A = HangAction;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Most times are written against the patience. The steps at a plain 1 that expect None still
  // need it to be longer than 1 s.
  const double p = kHangPatience;
  const Case cases[] = {
      {"a page that answers again before the patience is never asked about",
       {{Do::Unresponsive, 0, A::None},
        {Do::Tick, p - 0.1, A::None},
        {Do::Responsive, p - 0.05, A::None},
        {Do::Tick, p + 1, A::None}}},
      {"asked once after the patience, dismissed when it answers",
       {{Do::Unresponsive, 0, A::None},
        {Do::Tick, 1, A::None},
        {Do::Tick, p, A::Ask},
        {Do::Tick, p + 1, A::None},
        {Do::Responsive, p + 2, A::Dismiss},
        {Do::Tick, p + 10, A::None}}},
      {"the engine saying it again does not restart the wait",
       {{Do::Unresponsive, 0, A::None}, {Do::Unresponsive, 1, A::None}, {Do::Tick, p, A::Ask}}},
      {"an unresponsive word past the patience asks at once",
       {{Do::Unresponsive, 0, A::None}, {Do::Unresponsive, p + 1, A::Ask}}},
      {"waiting asks again after another patience",
       {{Do::Unresponsive, 0, A::None},
        {Do::Tick, p, A::Ask},
        {Do::Wait, p + 1, A::None},
        {Do::Tick, 2 * p + 0.5, A::None},
        {Do::Tick, 2 * p + 1, A::Ask}}},
      {"a reload ends the question",
       {{Do::Unresponsive, 0, A::None},
        {Do::Tick, p, A::Ask},
        {Do::Reset, p + 1, A::Dismiss},
        {Do::Tick, p + 10, A::None}}},
      {"ticks with nothing hung do nothing",
       {{Do::Tick, 0, A::None}, {Do::Responsive, 1, A::None}, {Do::Reset, 2, A::None}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new watch for each case, so no hang or question carries over from the case before.
    HangWatch watch;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.at);
      // Stays None for Wait, which sets no action.
      HangAction action = A::None;
      switch (step.event) {
        case Do::Responsive:
          action = watch.on_responsive(true, step.at);
          break;
        case Do::Unresponsive:
          action = watch.on_responsive(false, step.at);
          break;
        case Do::Tick:
          action = watch.on_tick(step.at);
          break;
        case Do::Wait:
          watch.wait(step.at);
          break;
        case Do::Reset:
          action = watch.reset();
          break;
      }
      EXPECT_EQ(action, step.action);
    }
  }
}

}  // namespace
}  // namespace vellmoor
