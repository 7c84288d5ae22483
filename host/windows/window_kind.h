// What a window is to the host: the launcher's own window, the game's, or any other one a
// page opened. Rules that differ between windows (permissions, keys) are tables by kind.
#pragma once

#include <string_view>

namespace vellmoor {

enum class WindowKind { Main, Game, Other };

// Labels are compared exactly: "Game" or "game2" is any other window.
constexpr WindowKind window_kind(std::string_view label) {
  if (label == "main") return WindowKind::Main;
  if (label == "game") return WindowKind::Game;
  return WindowKind::Other;
}

}  // namespace vellmoor
