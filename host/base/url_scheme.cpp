/*
 * Takes the text before the first colon and copies it lower-cased, giving up at the first
 * character a scheme may not contain, so "a/b:c" yields nothing.
 */
#include "base/url_scheme.h"

#include "base/ascii.h"

namespace vellmoor {

std::optional<std::string> url_scheme(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_ascii_letter(url[0]))
    return std::nullopt;
  std::string scheme;
  scheme.reserve(colon);
  for (char c : url.substr(0, colon)) {
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.')
      return std::nullopt;
    scheme += ascii_lower(c);
  }
  return scheme;
}

}  // namespace vellmoor
