// Glob patterns over labels and URLs: only `*` is special and matches any run of characters
// (none included, "/" included); everything else matches itself, case-sensitively.
#pragma once

#include <string_view>

namespace vellmoor {

bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace vellmoor
