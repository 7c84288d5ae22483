// What start-up says when GTK cannot open a display: which display it tried, and why not
// the others.
#pragma once

#include <optional>
#include <string>

namespace vellmoor {

// The environment that decides where GTK looks for a display; nothing for a variable that
// is not set.
struct DisplayEnvironment {
  std::optional<std::string> wayland_display;  // WAYLAND_DISPLAY
  std::optional<std::string> x_display;        // DISPLAY
  std::optional<std::string> runtime_dir;      // XDG_RUNTIME_DIR
  std::optional<std::string> backends;         // GDK_BACKEND
};

// "failed to initialize GTK: cannot open display: " followed by what was tried, for example
// "tried the Wayland socket /run/user/1000/wayland-1 (WAYLAND_DISPLAY); DISPLAY is not set"
// or "neither WAYLAND_DISPLAY nor DISPLAY is set". One line, whatever the values hold.
std::string display_failure_text(const DisplayEnvironment& environment);

}  // namespace vellmoor
