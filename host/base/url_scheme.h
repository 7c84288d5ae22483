// The scheme of an absolute URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellmoor {

// "HTTPS://host/" -> "https": a letter, then letters, digits, "+", "-" or ".", up to the first
// ":", lower-cased. Nothing for a relative reference ("index.html", "/a:b") or a malformed
// scheme.
std::optional<std::string> url_scheme(std::string_view url);

}  // namespace vellmoor
