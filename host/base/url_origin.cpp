/*
 * Cuts a URL down to scheme and authority by string search alone, without checking that the host
 * is well formed.
 */
#include "base/url_origin.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/url_scheme.h"

namespace vellmoor {

std::string url_origin(std::string_view url) {
  auto scheme = url_scheme(url);
  if (!scheme) return "null";
  std::string_view rest = url.substr(scheme->size() + 1);
  if (rest.substr(0, 2) != "//") return "null";
  rest.remove_prefix(2);
  std::string authority(rest.substr(0, rest.find_first_of("/?#")));
  // The last '@' ends the user part, so "user:pw@host" becomes "host" and the password stays out
  // of the origin.
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::transform(authority.begin(), authority.end(), authority.begin(), ascii_lower);
  // Default ports are not part of the origin's text.
  if ((*scheme == "http" && authority.ends_with(":80")) ||
      (*scheme == "https" && authority.ends_with(":443")))
    authority.erase(authority.rfind(':'));
  return *scheme + "://" + authority;
}

}  // namespace vellmoor
