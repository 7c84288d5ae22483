#include "windows/fullscreen_state.h"

namespace vellmoor {

namespace {

WindowChange towards(bool now, bool wanted) {
  if (now == wanted) return WindowChange::Keep;
  return wanted ? WindowChange::Enter : WindowChange::Leave;
}

}  // namespace

FullscreenAction on_fullscreen_event(FullscreenState& state, FullscreenEvent event) {
  FullscreenAction action;
  switch (event) {
    case FullscreenEvent::ToggleKey:
      // While the page is fullscreen, the key ends that first; the window then goes back to
      // what it was, like any other way out of the page's fullscreen.
      if (state.page) {
        action.end_page_fullscreen = true;
      } else {
        action.window = towards(state.window, !state.window);
      }
      break;
    case FullscreenEvent::PageEnters:
      if (!state.page) state.window_before_page = state.window;
      state.page = true;
      action.window = towards(state.window, true);
      break;
    case FullscreenEvent::PageLeaves:
      if (!state.page) break;
      state.page = false;
      action.window = towards(state.window, state.window_before_page);
      break;
    case FullscreenEvent::WindowLeft:
      state.window = false;
      // Whoever took the window out of fullscreen meant the page's fullscreen too, and the
      // window should stay as it is now once the page has left.
      if (state.page) {
        state.window_before_page = false;
        action.end_page_fullscreen = true;
      }
      break;
    case FullscreenEvent::WindowEntered:
      state.window = true;
      break;
  }
  // The window manager confirms later; until then the state is what was asked for, so that a
  // second key press in between turns it back instead of asking for the same again.
  if (action.window != WindowChange::Keep) state.window = action.window == WindowChange::Enter;
  return action;
}

}  // namespace vellmoor
