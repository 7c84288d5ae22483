// Who wants a window fullscreen: the player (F11) and the page (the Fullscreen API). The page's
// fullscreen is borrowed: leaving it puts the window back as it was before the page asked.
#pragma once

#include "windows/window_kind.h"

namespace vellmoor {

// Only the game window takes the fullscreen key; the launcher's window behaves as any other.
constexpr bool fullscreen_key_toggles(WindowKind kind) {
  return kind == WindowKind::Game;
}

struct FullscreenState {
  bool window = false;  // the window is fullscreen, as the window manager last said
  bool page = false;    // an element of the page is fullscreen
  bool window_before_page = false;
};

enum class FullscreenEvent {
  ToggleKey,      // the player pressed the fullscreen key
  PageEnters,     // the page asked for fullscreen, and the engine is going there
  PageLeaves,     // the page's fullscreen ended, by the page or by the engine
  WindowLeft,     // the window manager took the window out of fullscreen
  WindowEntered,  // the window manager made the window fullscreen
};

enum class WindowChange { Keep, Enter, Leave };

struct FullscreenAction {
  WindowChange window = WindowChange::Keep;
  bool end_page_fullscreen = false;  // ask the page's fullscreen element to leave
  bool operator==(const FullscreenAction&) const = default;
};

// Moves the state on by one event and says what the host must do about it.
FullscreenAction on_fullscreen_event(FullscreenState& state, FullscreenEvent event);

}  // namespace vellmoor
