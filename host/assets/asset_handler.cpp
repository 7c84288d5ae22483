#include "assets/asset_handler.h"

#include <algorithm>
#include <optional>

#include "assets/asset_key.h"
#include "assets/content_type.h"
#include "assets/percent_decode.h"
#include "assets/utf8.h"

namespace vellmoor {
namespace {

constexpr std::string_view kStartPage = "/index.html";

// The URL's path below the asset origin, without query and fragment; empty for the origin
// itself and for anything not under it.
std::string_view url_path(std::string_view url, std::string_view asset_origin) {
  url = url.substr(0, std::min(url.find('?'), url.find('#')));
  if (!url.starts_with(asset_origin)) return {};
  const std::string_view rest = url.substr(asset_origin.size());
  // "vellmoor://localhost.other/..." or a port also begins with the origin's text, but
  // names another origin.
  if (!rest.empty() && rest.front() != '/') return {};
  return rest;
}

// The decoded path relative to the page folder, as the candidates and the extension see it.
std::string request_path(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = to_valid_utf8(percent_decode(path));
  if (decoded.empty()) return std::string(kStartPage.substr(1));
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

struct Found {
  std::string key;
  std::string bytes;
};

// The first candidate that the table answers: the path itself, as a page, as a folder with
// a start page, and finally the launcher page. Each key is made only when the ones before
// it missed.
std::optional<Found> find_file(const AssetTable& table, const std::string& path) {
  constexpr std::string_view kSuffixes[] = {"", ".html", "/index.html"};
  for (std::string_view suffix : kSuffixes) {
    std::string key = asset_key(suffix.empty() ? path : path + std::string(suffix));
    if (std::optional<std::string> bytes = lookup_asset(table, key)) {
      return Found{std::move(key), std::move(*bytes)};
    }
  }
  if (std::optional<std::string> bytes = lookup_asset(table, kStartPage)) {
    return Found{std::string(kStartPage), std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace

AssetResponse handle_asset_request(const AssetTable& table, std::string_view url,
                                   std::string_view asset_origin, std::string_view window_origin) {
  AssetResponse response{200, {{"Access-Control-Allow-Origin", std::string(window_origin)}}, {}};
  const std::string path = request_path(url_path(url, asset_origin));

  std::optional<Found> found = find_file(table, path);
  if (!found) {
    response.status = 500;
    response.headers.emplace_back("Content-Type", "text/plain");
    response.body = "asset not found: " + path;
    return response;
  }

  if (found->key.ends_with(".html")) {
    found->bytes = to_valid_utf8(std::move(found->bytes));
  }
  response.headers.emplace_back("Content-Type",
                                std::string(choose_content_type(found->bytes, path)));
  response.body = std::move(found->bytes);
  return response;
}

AssetResponse asset_refusal() {
  return {403,
          {{"Content-Type", "text/plain"}},
          "refused: the launcher's files are served to the launcher's own page only"};
}

}  // namespace vellmoor
