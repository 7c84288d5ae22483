// The request handler over the fixture page (tests/fixtures/asset_store), packed by the
// real packer with the site "https://site.test/" and the partner "https://partner.test/".
#include "assets/asset_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/packed_assets.h"

namespace vellmoor {
namespace {

constexpr std::string_view kOrigin = "vellmoor://localhost";

std::string file(std::string_view key) {
  std::optional<std::string> bytes = lookup_asset(packed_assets(), key);
  EXPECT_TRUE(bytes.has_value()) << key;
  return bytes.value_or("");
}

std::vector<std::pair<std::string, std::string>> headers(std::string_view window_origin,
                                                         std::string_view type) {
  return {{"Access-Control-Allow-Origin", std::string(window_origin)},
          {"Content-Type", std::string(type)}};
}

struct ServedCase {
  std::string url;
  std::string_view key;  // the file whose bytes come back
  std::string_view type;
};

TEST(AssetHandler, ServesEachRequestFromTheRightFileWithItsType) {
  const ServedCase cases[] = {
      // The start page, however the origin is written.
      {"vellmoor://localhost/", "/index.html", "text/html"},
      {"vellmoor://localhost", "/index.html", "text/html"},
      {"vellmoor://localhost/index.html", "/index.html", "text/html"},
      {"vellmoor://localhost?page=1", "/index.html", "text/html"},
      // Not under the asset origin: the path is empty.
      {"https://elsewhere.test/img/logo.png", "/index.html", "text/html"},
      {"vellmoor://localhost.other/img/logo.png", "/index.html", "text/html"},
      {"vellmoor://localhost:8080/img/logo.png", "/index.html", "text/html"},
      // Query and fragment never take part, whichever comes first.
      {"vellmoor://localhost/news.json?v=2", "/news.json", "application/json"},
      {"vellmoor://localhost/news.json#top?v=2", "/news.json", "application/json"},
      {"vellmoor://localhost/news.json?v=2#top", "/news.json", "application/json"},
      // One trailing slash goes; "%2F", "\" and "." segments still reach the file.
      {"vellmoor://localhost/img/logo.png/", "/img/logo.png", "image/png"},
      {"vellmoor://localhost/img%2Flogo.png", "/img/logo.png", "image/png"},
      {"vellmoor://localhost/img\\logo.png", "/img/logo.png", "image/png"},
      {"vellmoor://localhost/%69mg/logo%2epng", "/img/logo.png", "image/png"},
      {"vellmoor://localhost//img/./logo.png", "/img/logo.png", "image/png"},
      // Keys are case-sensitive: a miss, so the launcher page.
      {"vellmoor://localhost/IMG/LOGO.PNG", "/index.html", "text/html"},
      // ".." is never resolved, so it can only miss.
      {"vellmoor://localhost/../img/logo.png", "/index.html", "text/html"},
      {"vellmoor://localhost/%2E%2E/img/logo.png", "/index.html", "text/html"},
      // The candidates: as a page, as a folder with a start page, then the launcher page.
      {"vellmoor://localhost/about", "/about.html", "text/html"},
      {"vellmoor://localhost/docs", "/docs/index.html", "text/html"},
      {"vellmoor://localhost/docs/", "/docs/index.html", "text/html"},
      {"vellmoor://localhost/launcher", "/index.html", "text/html"},
      // Sniffing comes before the extension: the launcher page is no icon or picture.
      {"vellmoor://localhost/favicon.ico", "/index.html", "text/html"},
      {"vellmoor://localhost/img/vellmoor-town.webp", "/index.html", "text/html"},
      // No signature: the extension decides.
      {"vellmoor://localhost/fonts/licence.txt", "/fonts/licence.txt", "text/plain"},
      {"vellmoor://localhost/fonts/licence.txt/", "/fonts/licence.txt", "text/plain"},
      {"vellmoor://localhost/empty.txt", "/empty.txt", "text/plain"},
      {"vellmoor://localhost/fonts/tiny.ttf", "/fonts/tiny.ttf", "application/font-sfnt"},
      // An SVG picture is never sniffed (it would read as XML).
      {"vellmoor://localhost/img/icon.svg", "/img/icon.svg", "image/svg+xml"},
  };
  for (const ServedCase& c : cases) {
    SCOPED_TRACE(c.url);
    const AssetResponse response = handle_asset_request(packed_assets(), c.url, kOrigin, kOrigin);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers, headers(kOrigin, c.type));
    EXPECT_EQ(response.body, file(c.key));
  }
}

TEST(AssetHandler, AnswersEveryWindowWithItsOwnOrigin) {
  for (std::string_view window_origin : {kOrigin, std::string_view("https://site.test")}) {
    const AssetResponse found = handle_asset_request(
        packed_assets(), "vellmoor://localhost/news.json", kOrigin, window_origin);
    EXPECT_EQ(found.headers, headers(window_origin, "application/json"));

    const AssetResponse missing = handle_asset_request(
        AssetTable{}, "vellmoor://localhost/news.json", kOrigin, window_origin);
    EXPECT_EQ(missing.headers, headers(window_origin, "text/plain"));
  }
}

TEST(AssetHandler, ServesHtmlAsUtf8WithInvalidSequencesReplaced) {
  const AssetResponse response =
      handle_asset_request(packed_assets(), "vellmoor://localhost/broken.html", kOrigin, kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "<p>caf\uFFFD \uFFFD</p>\n");
  EXPECT_EQ(response.headers, headers(kOrigin, "text/html"));
}

TEST(AssetHandler, PacksTheConfiguredAddressesIntoTextFilesOnly) {
  const std::string page = file("/index.html");
  EXPECT_NE(page.find("href=\"https://site.test/#updates\""), std::string::npos) << page;
  EXPECT_NE(page.find("href=\"https://partner.test/\""), std::string::npos) << page;
  const std::string news = file("/news.json");
  EXPECT_NE(news.find("\"https://site.test/#updates\""), std::string::npos) << news;
  EXPECT_NE(news.find("\"https://partner.test/\""), std::string::npos) << news;
  for (const std::string& text : {page, news}) {
    EXPECT_EQ(text.find(".example/"), std::string::npos) << text;
  }
  EXPECT_NE(file("/fonts/licence.txt").find("https://vellmoor.example/"), std::string::npos);
}

// The fixture table with one entry changed; the slots stay where the packer put them.
class ChangedTable {
 public:
  explicit ChangedTable(std::string_view key)
      : m_entries(packed_assets().entries.begin(), packed_assets().entries.end()) {
    for (AssetEntry& entry : m_entries) {
      if (entry.key == key) m_changed = &entry;
    }
    EXPECT_NE(m_changed, nullptr) << key;
  }

  AssetEntry& entry() { return *m_changed; }
  AssetTable table() const {
    return {m_entries, packed_assets().displacements, packed_assets().seed};
  }

 private:
  std::vector<AssetEntry> m_entries;
  AssetEntry* m_changed = nullptr;
};

TEST(AssetHandler, TreatsABrokenStreamAsAbsent) {
  ChangedTable truncated("/about.html");
  truncated.entry().compressed =
      truncated.entry().compressed.first(truncated.entry().compressed.size() - 1);
  AssetResponse response =
      handle_asset_request(truncated.table(), "vellmoor://localhost/about", kOrigin, kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, file("/index.html"));

  ChangedTable garbage("/index.html");
  static constexpr unsigned char kNotBrotli[] = {0xFF, 0xFF, 0xFF, 0xFF};
  garbage.entry().compressed = kNotBrotli;
  response =
      handle_asset_request(garbage.table(), "vellmoor://localhost/launcher", kOrigin, kOrigin);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "asset not found: launcher");
}

TEST(AssetHandler, AnswersNotFoundWithTheDecodedRequestPathWhenTheStartPageIsMissing) {
  ChangedTable without_start_page("/index.html");
  without_start_page.entry().key = "/start.html";
  const AssetTable table = without_start_page.table();

  const std::pair<std::string_view, std::string_view> cases[] = {
      {"vellmoor://localhost/", "asset not found: index.html"},
      {"vellmoor://localhost/launcher/?x#y", "asset not found: launcher"},
      {"vellmoor://localhost/a%2Fb%5Cc/%C3%A9%FF", "asset not found: a/b\\c/\u00E9\uFFFD"},
  };
  for (const auto& [url, body] : cases) {
    SCOPED_TRACE(url);
    const AssetResponse response = handle_asset_request(table, url, kOrigin, kOrigin);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.headers, headers(kOrigin, "text/plain"));
    EXPECT_EQ(response.body, body);
  }
  // Files other than the start page are still served.
  EXPECT_EQ(handle_asset_request(table, "vellmoor://localhost/about", kOrigin, kOrigin).status,
            200);
}

}  // namespace
}  // namespace vellmoor
