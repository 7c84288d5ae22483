// The ranges that sizes and positions from window options must lie in, so that what reaches
// the window system is a size it can make and a place it can put a window.
#pragma once

namespace vellmoor {

// X11 keeps window coordinates in 16-bit signed integers; no size or position beyond this
// many logical pixels means anything to a window.
inline constexpr int kMaxWindowPixels = 32767;

// A width or height, also a smallest or largest one: from 0 to kMaxWindowPixels. A negative
// size has no meaning, and GTK takes -1 for "unset" and warns about anything below.
constexpr bool is_window_size(double value) {
  return value >= 0 && value <= kMaxWindowPixels;
}

// A position on the screen: within ±kMaxWindowPixels. Windows left of or above the primary
// monitor have negative positions.
constexpr bool is_window_position(double value) {
  return value >= -kMaxWindowPixels && value <= kMaxWindowPixels;
}

}  // namespace vellmoor
