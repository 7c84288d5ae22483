#include "policy/shown_schemes.h"

#include <algorithm>

#include "base/url_scheme.h"
#include "config/asset_origin.h"

namespace vellmoor {

namespace {

// Web documents and the engine's own kinds of them. "javascript:" runs in the page that holds it
// and "file:" is left out: no page of this program has any business with the player's files.
constexpr std::string_view kShown[] = {"http", "https",      "about",     "data",
                                       "blob", "javascript", kAssetScheme};

}  // namespace

bool engine_shows(std::string_view url) {
  const auto scheme = url_scheme(url);
  return scheme && std::ranges::find(kShown, *scheme) != std::end(kShown);
}

}  // namespace vellmoor
