/*
 * Decides whether a URL belongs to the launcher by comparing its scheme and host with those of the
 * asset origin. Both URLs go through the same splitter, and whatever it cannot split ends as
 * Remote. The wider test for the launcher's names adds a check of the scheme alone.
 */
#include "policy/page_origin.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/url_scheme.h"
#include "config/asset_origin.h"

namespace vellmoor {

namespace {

struct SchemeAndHost {
  std::string_view scheme, host;
};

// Splits "scheme://host/…" without decoding anything. An authority with a user name or a port
// is refused: the asset origin has neither, so such a URL can never be it.
std::optional<SchemeAndHost> scheme_and_host(std::string_view url) {
  auto separator = url.find("://");
  if (separator == std::string_view::npos || separator == 0) return std::nullopt;
  std::string_view authority = url.substr(separator + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.empty() || authority.find_first_of("@:\\") != std::string_view::npos)
    return std::nullopt;
  return SchemeAndHost{url.substr(0, separator), authority};
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

constexpr std::string_view kServedSchemes[] = {kAssetScheme};

}  // namespace

bool names_the_launcher(std::string_view url) {
  // The scheme alone settles it for any host; the second test is needed where the asset origin has
  // another scheme.
  return url_scheme(url) == std::string(kAssetScheme) ||
         classify_page_url(url) == PageOrigin::Local;
}

PageOrigin classify_page_url(std::string_view page_url) {
  return classify_page_url(page_url, kAssetOrigin, kServedSchemes);
}

PageOrigin classify_page_url(std::string_view page_url, std::string_view asset_origin,
                             std::span<const std::string_view> served_schemes) {
  auto page = scheme_and_host(page_url);
  auto assets = scheme_and_host(asset_origin);
  if (!page || !assets || !equal_ignoring_ascii_case(page->scheme, assets->scheme))
    return PageOrigin::Remote;
  if (equal_ignoring_ascii_case(page->host, assets->host)) return PageOrigin::Local;
  for (std::string_view scheme : served_schemes) {
    // The whole host must match: "vellmoor" admits "vellmoor.localhost" but not
    // "vellmoor.localhost.evil.test".
    if (equal_ignoring_ascii_case(page->host, std::string(scheme) + ".localhost"))
      return PageOrigin::Local;
  }
  return PageOrigin::Remote;
}

}  // namespace vellmoor
