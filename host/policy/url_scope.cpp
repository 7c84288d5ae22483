/*
 * Matches a text against glob patterns, where one allow match is needed and one deny match
 * refuses.
 */
#include "policy/url_scope.h"

#include <algorithm>
#include <string>

#include "policy/glob.h"

namespace vellmoor {

namespace {
constexpr std::string_view kAllow[] = {"mailto:*", "tel:*", "http://*", "https://*"};
}  // namespace

const UrlScope& external_url_scope() {
  // The scope holds only a view of kAllow, which has static storage, so the returned reference
  // stays usable for the whole run.
  static const UrlScope scope{kAllow, {}};
  return scope;
}

Status check_url_scope(const UrlScope& scope, std::string_view url) {
  auto matches = [url](std::string_view pattern) { return glob_match(pattern, url); };
  if (std::none_of(scope.deny.begin(), scope.deny.end(), matches) &&
      std::any_of(scope.allow.begin(), scope.allow.end(), matches))
    return ok_status();
  return Error{"Not allowed to open url " + std::string(url)};
}

}  // namespace vellmoor
