/*
 * Checks the address before it takes the label, so a refused address returns early with nothing
 * registered and nothing to undo.
 */
#include "windows/window_claim.h"

#include "config/window_config.h"
#include "windows/window_url.h"

namespace vellmoor {

Result<std::string> claim_window(WindowRegistry& registry, const WindowConfig& config) {
  auto url = resolve_window_url(config.url);
  if (!url) return Error{url.error()};
  if (Status registered = registry.try_register(config.label); !registered)
    return Error{registered.error()};
  return std::move(*url);
}

}  // namespace vellmoor
