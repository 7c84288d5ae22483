// A window about to be made from its record: the address it loads and its label, claimed
// together, so that a window is either made with both or leaves the registry as it was.
#pragma once

#include <string>

#include "base/result.h"
#include "windows/window_registry.h"

namespace vellmoor {

struct WindowConfig;

// Resolves the record's `url` (resolve_window_url), then registers its label
// (WindowRegistry::try_register): the address to load, or the first of the two failures' texts,
// with the label left free when the address was refused.
Result<std::string> claim_window(WindowRegistry& registry, const WindowConfig& config);

}  // namespace vellmoor
