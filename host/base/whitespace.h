// Text as a screen reader should get it from a page: each run of ASCII white space (space, tab,
// the line breaks, form and line feeds) becomes one space, and none is left at either end.
#pragma once

#include <string>
#include <string_view>

namespace vellmoor {

std::string collapse_whitespace(std::string_view text);

}  // namespace vellmoor
