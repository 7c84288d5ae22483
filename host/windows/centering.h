// Where a window opens when asked to open centred: pure arithmetic over what the platform
// measures (the primary monitor's work area and scale, the frame the system draws).
#pragma once

#include <optional>

#include "config/window_geometry.h"

namespace vellmoor {

struct PhysicalRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The frame around the content area, in physical pixels. `top` is the title bar together with
// the upper border.
struct FrameSize {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct CenteringInput {
  double width = 0, height = 0;  // content area, logical pixels
  std::optional<double> min_width, min_height;
  double scale = 1;        // physical pixels per logical pixel on the primary monitor
  FrameSize frame;         // zero for an undecorated window
  PhysicalRect work_area;  // the primary monitor less panels and taskbars
};

struct CenteredPosition {
  int physical_x = 0, physical_y = 0;  // outer (frame) top-left corner
  double logical_x = 0, logical_y = 0;
};

// A size or position in whole pixels, rounded and held within ±kMaxWindowPixels: window options
// are read within that range, but a size times the monitor's scale may leave it, and a double
// beyond int's range does not convert to int.
int clamp_to_pixels(double value);

struct WindowConfig;

// What centring a window opened from `config` takes: its content size and minimum, the scale of
// the monitor it opens on, the frame the system draws around a decorated window (none for an
// undecorated one) and that monitor's work area.
CenteringInput centering_input(const WindowConfig& config, double scale, FrameSize frame,
                               PhysicalRect work_area);

// The content size, brought up to the minimum, is scaled to physical pixels (rounded) and given
// the full frame width and, in height, the title bar with the upper border; the bottom border
// does not count. That outer size is centred in the work area with integer division, and the
// corner is turned back into logical pixels.
CenteredPosition centered_position(const CenteringInput& input);

}  // namespace vellmoor
