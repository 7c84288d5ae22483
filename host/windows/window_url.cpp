/*
 * Turns a window's url text into the address to load. A text with a scheme passes through byte for
 * byte unless that scheme is refused. Anything else is split into segments, resolved on a stack
 * and joined again behind the asset origin, so it cannot name another host.
 */
#include "windows/window_url.h"

#include <algorithm>
#include <vector>

#include "base/url_scheme.h"
#include "config/asset_origin.h"

namespace vellmoor {

namespace {

constexpr std::string_view kRefusedSchemes[] = {"data", "javascript"};

std::string asset_url(std::string_view path) {
  // Cut off before splitting, so slashes and dots in a query or fragment are not resolved; without
  // either, npos is clamped to the length and the suffix is empty.
  auto suffix_at = std::min(path.find_first_of("?#"), path.size());
  std::string_view suffix = path.substr(suffix_at);
  path = path.substr(0, suffix_at);

  // Empty segments collapse, so no path can turn into an authority ("//host/…").
  std::vector<std::string_view> segments;
  bool names_directory = false;
  for (std::size_t start = 0;;) {
    std::size_t end = path.find('/', start);
    const bool last = end == std::string_view::npos;
    if (last) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (segment != "." && !segment.empty()) {
      segments.push_back(segment);
    }
    if (last) {
      // A path ending in "/", "." or ".." names a directory and keeps a final slash: "a/b/.."
      // leaves the segment "a" and gives "/a/".
      names_directory = segment.empty() || segment == "." || segment == "..";
      break;
    }
    start = end + 1;
  }

  std::string url(kAssetOrigin);
  for (std::string_view segment : segments) url.append("/").append(segment);
  if (segments.empty() || names_directory) url += '/';
  url.append(suffix);
  return url;
}

}  // namespace

Result<std::string> resolve_window_url(std::string_view url) {
  auto scheme = url_scheme(url);
  if (!scheme) return asset_url(url);
  if (std::find(std::begin(kRefusedSchemes), std::end(kRefusedSchemes), *scheme) !=
      std::end(kRefusedSchemes))
    return Error{"invalid window url: a `" + *scheme + ":` URL cannot be opened in a window"};
  return std::string(url);
}

}  // namespace vellmoor
