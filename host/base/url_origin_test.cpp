/*
 * Runs url_origin over a table of URLs and compares the whole text, covering letter case, ports,
 * user names and inputs without an authority.
 */
#include "base/url_origin.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(UrlOrigin, KeepsSchemeAndAuthorityOnly) {
  // Port 8080 stays because only the scheme's own default, 80 or 443, is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"vellmoor://localhost/index.html", "vellmoor://localhost"},
      {"vellmoor://localhost", "vellmoor://localhost"},
      {"https://Vellmoor.Example/play?x=1#y", "https://vellmoor.example"},
      {"http://127.0.0.1:8080/play", "http://127.0.0.1:8080"},
      {"https://user:pw@host.example:443/", "https://host.example"},
      {"HTTP://host.example:80", "http://host.example"},
      {"about:blank", "null"},
      {"mailto:someone@example.com", "null"},
      {"index.html", "null"},
      {"", "null"},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(url_origin(url), origin) << url;
}

}  // namespace
}  // namespace vellmoor
