// The origin (scheme and authority) of an absolute URL, as a web view fixes it for its page.
#pragma once

#include <string>
#include <string_view>

namespace vellmoor {

// "https://Vellmoor.example:8443/play?x" -> "https://vellmoor.example:8443". A URL without an
// authority ("about:blank", "mailto:x") gives "null", as the web platform names an opaque origin.
std::string url_origin(std::string_view url);

}  // namespace vellmoor
