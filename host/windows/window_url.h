// What a window's `url` option loads.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace vellmoor {

// An absolute URL (a scheme, then ":") loads as it is: http and https from the network, any
// other scheme too, except data: and javascript:, which are refused with
// "invalid window url: …" (a new window would otherwise run script from the text itself).
// Anything else is a path of the asset store, resolved against the asset origin:
// "index.html" and "/index.html" both give "vellmoor://localhost/index.html"; "." and ".."
// segments are resolved and never climb above the root, and a leading "//" stays a path
// rather than naming another host. Query and fragment are kept.
Result<std::string> resolve_window_url(std::string_view url);

}  // namespace vellmoor
