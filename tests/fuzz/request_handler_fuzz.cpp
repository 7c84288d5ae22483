// Any request URL gets one answer: status 200 with the bytes of one of the table's files, or
// status 500 with the missing-file text; exactly the headers "Access-Control-Allow-Origin"
// (the asking page's origin) and "Content-Type". Through the access rule, a requester the rule
// refuses (any window but the launcher's, any page there but the asset origin's) gets the 403
// refusal instead, holding none of the files and no header that lets another origin read it.
//
// Input: one byte choosing the table, the asking page and the asking window, then the URL text.
// Half the inputs run against the fixture page as packed, half against a copy whose
// "/index.html" stream is broken, so the fallback chain can run out.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_handler.h"
#include "assets/packed_assets.h"
#include "assets/utf8.h"
#include "config/asset_origin.h"
#include "fuzz_check.h"
#include "policy/asset_access.h"

namespace vellmoor {
namespace {

using fuzz::require;

constexpr std::string_view kStartPage = "/index.html";
constexpr std::string_view kGameOrigin = "https://vellmoor.example";
constexpr std::string_view kLauncherPage = "vellmoor://localhost/index.html";
constexpr std::string_view kGamePage = "https://vellmoor.example/play";

// The bodies a table can serve: each readable file, a page as valid UTF-8.
std::set<std::string> servable_bodies(const AssetTable& table) {
  std::set<std::string> bodies;
  for (const AssetEntry& entry : table.entries) {
    std::optional<std::string> bytes = lookup_asset(table, entry.key);
    if (!bytes) continue;
    bodies.insert(entry.key.ends_with(".html") ? to_valid_utf8(std::move(*bytes))
                                               : std::move(*bytes));
  }
  return bodies;
}

struct Variant {
  AssetTable table;
  std::set<std::string> bodies;
  bool has_start_page;
};

Variant packed_variant() {
  const AssetTable& table = packed_assets();
  require(lookup_asset(table, kStartPage).has_value(), "the fixture page has a start page");
  return {table, servable_bodies(table), true};
}

// The same slots and hash, with the start page's stream replaced by bytes that are no Brotli
// stream: the key is still found, and then fails to decompress.
Variant broken_start_page_variant() {
  static const unsigned char kGarbage[] = {0xff, 0x00, 0x13};
  static std::vector<AssetEntry> entries(packed_assets().entries.begin(),
                                         packed_assets().entries.end());
  for (AssetEntry& entry : entries)
    if (entry.key == kStartPage) entry.compressed = kGarbage;
  AssetTable table{entries, packed_assets().displacements, packed_assets().seed};
  require(!lookup_asset(table, kStartPage).has_value(), "the broken start page fails to read");
  return {table, servable_bodies(table), false};
}

}  // namespace
}  // namespace vellmoor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  static const Variant variants[] = {packed_variant(), broken_start_page_variant()};
  if (size == 0) return 0;
  const Variant& variant = variants[data[0] & 1];
  const std::string_view window_origin = (data[0] & 2) ? kGameOrigin : kAssetOrigin;
  const std::string_view url(reinterpret_cast<const char*>(data) + 1, size - 1);

  const AssetResponse response =
      handle_asset_request(variant.table, url, kAssetOrigin, window_origin);

  require(response.headers.size() == 2, "exactly two headers");
  require(response.headers[0].first == "Access-Control-Allow-Origin" &&
              response.headers[0].second == window_origin,
          "the first header names the asking page's origin");
  require(response.headers[1].first == "Content-Type" && !response.headers[1].second.empty(),
          "the second header is a content type");
  if (response.status == 200) {
    require(variant.bodies.contains(response.body), "a 200 body is one of the table's files");
  } else {
    require(response.status == 500, "the status is 200 or 500");
    require(!variant.has_start_page, "with a readable start page every request is served");
    require(response.headers[1].second == "text/plain", "the 500 answer is plain text");
    require(response.body.starts_with("asset not found: "), "the 500 answer says what is missing");
  }

  constexpr WindowKind kWindows[] = {WindowKind::Main, WindowKind::Game, WindowKind::Other,
                                     WindowKind::Main};
  const AssetRequester requester{kWindows[(data[0] >> 2) & 3],
                                 (data[0] & 16) ? kGamePage : kLauncherPage};
  const AssetResponse answer =
      answer_asset_request(variant.table, url, requester, kAssetOrigin, window_origin);
  if (may_read_assets(requester)) {
    require(answer.status == response.status && answer.headers == response.headers &&
                answer.body == response.body,
            "a requester the rule admits gets the handler's own answer");
  } else {
    require(answer.status == 403, "a refused requester gets 403");
    require(answer.headers.size() == 1 && answer.headers[0].first == "Content-Type",
            "the refusal lets no other origin read it");
    require(!variant.bodies.contains(answer.body), "the refusal is none of the files");
  }
  if (requester.window != WindowKind::Main)
    require(answer.status == 403, "no window but the launcher's reads its files");

  // Where the engine names only the view: a request speaks for the page shown, or for exactly
  // the navigation the host let through when it is that navigation's own document.
  const std::string_view allowed = (data[0] & 32) ? url : kLauncherPage;
  const bool document = (data[0] & 64) != 0;
  const std::string_view judged = asking_document(kGamePage, allowed, url, document);
  if (!document) require(judged == kGamePage, "a sub-resource speaks for the page shown");
  require(judged == kGamePage || (judged == url && url == allowed && !allowed.empty()),
          "a request never speaks for a document the host did not let through");
  return 0;
}
