#include "config/package_info.h"
#include "config/window_config.h"

namespace vellmoor {

WindowConfig main_window_config() {
  WindowConfig config;
  config.title = std::string(package::kProductName);
  config.width = 1180;
  config.height = 740;
  config.min_width = 900;
  config.min_height = 600;
  config.center = true;
  // The page's own background, so the window shows no flash of white before it paints.
  config.background_color = Color{20, 18, 16, 255};
  return config;
}

}  // namespace vellmoor
