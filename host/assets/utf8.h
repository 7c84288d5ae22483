// Reading bytes as UTF-8 text the way browsers do: each invalid sequence (each maximal
// subpart of one) becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellmoor {

// Length of the valid UTF-8 prefix of `bytes`.
std::size_t valid_utf8_prefix(std::string_view bytes);

// `bytes` unchanged when they are valid UTF-8 (no copy), otherwise with every invalid
// sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string bytes);

}  // namespace vellmoor
