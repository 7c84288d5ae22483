/*
 * Works out where a window's outer corner goes so that it opens centred, with centering_input
 * gathering the configuration and the platform's measurements into the one record that
 * centered_position computes from.
 */
#include "windows/centering.h"

#include <algorithm>
#include <cmath>

#include "config/window_config.h"

namespace vellmoor {

int clamp_to_pixels(double value) {
  return static_cast<int>(
      std::lround(std::clamp(value, double{-kMaxWindowPixels}, double{kMaxWindowPixels})));
}

CenteringInput centering_input(const WindowConfig& config, double scale, FrameSize frame,
                               PhysicalRect work_area) {
  CenteringInput input;
  input.width = config.width;
  input.height = config.height;
  input.min_width = config.min_width;
  input.min_height = config.min_height;
  input.scale = scale;
  input.frame = config.decorations ? frame : FrameSize{};
  input.work_area = work_area;
  return input;
}

CenteredPosition centered_position(const CenteringInput& input) {
  // A scale of zero or less counts as 1, which also keeps the divisions at the end from dividing
  // by zero.
  const double scale = input.scale > 0 ? input.scale : 1;
  const double width = std::max(input.width, input.min_width.value_or(0));
  const double height = std::max(input.height, input.min_height.value_or(0));
  // Each scaled size is clamped before the frame is added, so a huge configured size cannot
  // overflow the int sum.
  const int outer_width = clamp_to_pixels(width * scale) + input.frame.left + input.frame.right;
  const int outer_height = clamp_to_pixels(height * scale) + input.frame.top;

  CenteredPosition position;
  position.physical_x = input.work_area.x + (input.work_area.width - outer_width) / 2;
  position.physical_y = input.work_area.y + (input.work_area.height - outer_height) / 2;
  position.logical_x = position.physical_x / scale;
  position.logical_y = position.physical_y / scale;
  return position;
}

}  // namespace vellmoor
