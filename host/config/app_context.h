// Everything the host needs before any window exists; built once and read-only afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/window_config.h"

namespace vellmoor {

struct AssetTable;

struct AppContext {
  std::vector<WindowConfig> windows;  // the configured window list
  const AssetTable* assets = nullptr;
  std::optional<std::string> icon_png;  // the default window icon, as PNG bytes
  std::string run_key;
};

}  // namespace vellmoor
