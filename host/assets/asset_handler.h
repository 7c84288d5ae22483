// Answers a web view's request to the asset origin from the packed page.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/asset_table.h"

namespace vellmoor {

struct AssetResponse {
  int status;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Only the URL of the request matters. Every answer carries "Access-Control-Allow-Origin"
// set to `window_origin` (the origin of the page that asked) and "Content-Type", nothing
// else. A path that names no file gets the launcher page; only a table without a readable
// "/index.html" gives status 500.
AssetResponse handle_asset_request(const AssetTable& table, std::string_view url,
                                   std::string_view asset_origin, std::string_view window_origin);

// The answer to a request the store does not serve: status 403, "Content-Type: text/plain" and
// a line saying so, the same for every request. No page of another origin may read it: it
// carries no "Access-Control-Allow-Origin".
AssetResponse asset_refusal();

}  // namespace vellmoor
