/*
 * Drives on_fullscreen_event through whole sequences of events, because what one event does
 * depends on the state the earlier ones left. Each case starts from a window that is or is not
 * fullscreen, feeds its steps in order into one state, and checks the action after each step and
 * the window's state at the end. A separate test covers which kinds of window take the key.
 */
#include "windows/fullscreen_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellmoor {
namespace {

using E = FullscreenEvent;
constexpr FullscreenAction kKeep{};
constexpr FullscreenAction kEnter{WindowChange::Enter, false};
constexpr FullscreenAction kLeave{WindowChange::Leave, false};
// The window part is Keep because ending the page's fullscreen is only a request: the window
// changes when PageLeaves follows.
constexpr FullscreenAction kEndPage{WindowChange::Keep, true};

struct Step {
  E event;
  FullscreenAction action;
};

TEST(FullscreenState, SequencesOfKeysPageRequestsAndTheWindowManager) {
  struct Case {
    const char* name;
    bool opened_fullscreen;
    std::vector<Step> steps;
    // This is the state's own view after the last step, which may be a change asked for but not
    // yet confirmed by a WindowEntered or WindowLeft.
    bool window_after;
  };
  const Case cases[] = {
      {"the key toggles both ways",
       false,
       {{E::ToggleKey, kEnter},
        {E::WindowEntered, kKeep},
        {E::ToggleKey, kLeave},
        {E::WindowLeft, kKeep}},
       false},
      {"a window opened fullscreen leaves with the key",
       true,
       {{E::ToggleKey, kLeave}, {E::WindowLeft, kKeep}, {E::ToggleKey, kEnter}},
       true},
      {"two quick presses before the window manager answers end where they began",
       false,
       {{E::ToggleKey, kEnter},
        {E::ToggleKey, kLeave},
        {E::WindowEntered, kKeep},
        {E::WindowLeft, kKeep}},
       false},
      {"the page's fullscreen is undone when the page leaves",
       false,
       {{E::PageEnters, kEnter}, {E::WindowEntered, kKeep}, {E::PageLeaves, kLeave}},
       false},
      {"the key ends the page's fullscreen, which then undoes the window's",
       false,
       {{E::PageEnters, kEnter},
        {E::WindowEntered, kKeep},
        {E::ToggleKey, kEndPage},
        {E::PageLeaves, kLeave}},
       false},
      {"a window that was fullscreen stays so when the page leaves",
       true,
       {{E::PageEnters, kKeep}, {E::PageLeaves, kKeep}, {E::ToggleKey, kLeave}},
       false},
      {"the key in a fullscreen window with a fullscreen page only ends the page's",
       true,
       {{E::PageEnters, kKeep}, {E::ToggleKey, kEndPage}, {E::PageLeaves, kKeep}},
       true},
      {"the window manager leaving fullscreen takes the page out and keeps the window so",
       false,
       {{E::PageEnters, kEnter},
        {E::WindowEntered, kKeep},
        {E::WindowLeft, kEndPage},
        {E::PageLeaves, kKeep}},
       false},
      {"the same, in a window opened fullscreen",
       true,
       {{E::PageEnters, kKeep}, {E::WindowLeft, kEndPage}, {E::PageLeaves, kKeep}},
       false},
      {"a second request of the page keeps the state from before the first",
       false,
       {{E::PageEnters, kEnter},
        {E::WindowEntered, kKeep},
        {E::PageEnters, kKeep},
        {E::PageLeaves, kLeave}},
       false},
      {"a leave without an enter changes nothing",
       false,
       {{E::PageLeaves, kKeep}, {E::ToggleKey, kEnter}, {E::PageLeaves, kKeep}},
       true},
  };
  for (const Case& c : cases) {
    FullscreenState state;
    // Only the window flag needs a starting value: window_before_page is written when the page
    // enters, before any leave reads it.
    state.window = c.opened_fullscreen;
    int index = 0;
    for (const Step& step : c.steps) {
      FullscreenAction action = on_fullscreen_event(state, step.event);
      // The two fields are compared separately, so a failure shows which one differs; steps count
      // from 0.
      EXPECT_EQ(action.window, step.action.window) << c.name << ", step " << index;
      EXPECT_EQ(action.end_page_fullscreen, step.action.end_page_fullscreen)
          << c.name << ", step " << index;
      ++index;
    }
    // Steps that answer Keep can still move the state, which only this check sees. With two quick
    // presses the flag goes true, false, then true and false again as the late confirmations
    // arrive.
    EXPECT_EQ(state.window, c.window_after) << c.name;
  }
}

TEST(FullscreenState, OnlyTheGameWindowTakesTheKey) {
  EXPECT_TRUE(fullscreen_key_toggles(window_kind("game")));
  EXPECT_FALSE(fullscreen_key_toggles(window_kind("main")));
  EXPECT_FALSE(fullscreen_key_toggles(window_kind("other")));
}

}  // namespace
}  // namespace vellmoor
