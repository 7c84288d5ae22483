// Percent-decoding of a URL path.
#pragma once

#include <string>
#include <string_view>

namespace vellmoor {

// Every "%" followed by two hex digits becomes that byte; any other "%" stays as it is.
// The result is bytes, not necessarily UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace vellmoor
