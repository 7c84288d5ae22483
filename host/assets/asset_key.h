// How a request path becomes an asset key.
#pragma once

#include <string>
#include <string_view>

namespace vellmoor {

// "/" followed by the segments of `path` joined with "/". Both "/" and "\" separate
// segments; empty and "." segments are dropped, ".." is kept as it is (it can only miss,
// since no key holds it), and no "/" ends the key. The key of nothing is "/".
std::string asset_key(std::string_view path);

}  // namespace vellmoor
